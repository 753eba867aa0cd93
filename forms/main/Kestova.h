#pragma once

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "clips/ClipStore.h"
#include "forms/Services.h"
#include "platform/desktop/Dialogs.h"
#include "platform/image/Bitmap.h"
#include "platform/widgets/Canvas.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QWheelEvent;
class QWidget;
class TColrBtn;
class TImage;
class TKAbout;
class TKHelpMe;
class TKViewer;
class TPaintBox;
class TScrollbox;
enum class TSaveFormat;
struct TImageOffer;

enum class TCloseAction { caNone, caHide, caFree };

// The main window: the control panel, the grid of Clips and every command on them.
// Its member functions are spread over files by concern (the grid of Clips, selection, editing,
// consolidation, saving, drops, restore, the option controls).
class TfKestova : public QMainWindow {
    Q_OBJECT
    friend class KestovaProbe;

  public:
    explicit TfKestova(Services services, QWidget* parent = nullptr);
    ~TfKestova() override;

    // The secondary windows the commands show; they live as long as this window.
    void AttachWindows(TKAbout* about, TKHelpMe* help, TKViewer* viewer);

    // Takes in dropped files. The point is in the client area below the menu bar; the selected
    // Clip is the one selected when the files were released.
    void AcceptFiles(const QStringList& paths, QPoint dropPoint, int selected);
    // Takes in files named on the command line once the event loop runs, into the empty Clips
    // in order as files dropped together are, whatever their number; the files that cannot be
    // read are left out and reported together.
    void OpenFiles(const QStringList& paths);
    void DrawClips(int ad);
    // Offers the board of a session that did not end normally, once the window shows.
    void OfferRestore();
    // The program is about to end without closing its windows: the journal finishes writing
    // the board as it stands, and the session stays, to be offered at the next start.
    void FinishJournal();

    // Control panel.
    QFrame* pCtls;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* bExit;
    QPushButton* BView;
    QCheckBox* cbShowFull;
    QPushButton* bClear;
    QPushButton* bSave;
    QCheckBox* cbSaveAll;
    QCheckBox* cbConf;
    QCheckBox* cbRollOver;
    QCheckBox* cbArrowOpt;
    QPushButton* bAdd;
    QWidget* Panel2;
    QRadioButton* rb6;
    QRadioButton* rb12;
    QRadioButton* rb18;
    QPushButton* bCons;
    QCheckBox* cbTrim;
    TColrBtn* bOut;
    TColrBtn* bBkg;
    QLabel* Label3;
    TScrollbox* sbMain;

    // Menus.
    QMenu* File1;
    QAction* SaveAs1;
    QAction* SaveAll1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Undo1;
    QAction* ShowFullImage1;
    QMenu* Help1;
    QAction* About1;
    QAction* Help2;
    QMenu* IMPop;
    QAction* Copy6;
    QAction* Paste6;
    QAction* ShowFullImage2;
    Dialogs::SavePicture SavePictureDialog1;

  public slots:
    void FormClose(TCloseAction& Action);
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void FormMouseWheelDown(bool& Handled);
    void FormMouseWheelUp(bool& Handled);
    void bAddClick();
    void bClearClick();
    void bBkgChanged();
    void Copy1Click();
    void Copy6Click();
    void Paste1Click();
    void Undo1Click();
    void Edit1Click();
    void IMPopPopup();
    void bConsClick();
    void bSaveClick();
    void SaveAs1Click();
    void SaveAll1Click();
    void File1Click();
    void bExitClick();
    void Exit1Click();
    void BViewClick();
    void ShowFullImage1Click();
    void ShowFullImage2Click();
    void About1Click();
    void Help2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Dropped files.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Construction of the window's controls and menus.
    void BuildControlPanel(QWidget* client);
    void BuildMenus();
    // The item shows `keys`; while its menu is not open the keys run `run`.
    void AddMenuShortcut(QAction* item, const QKeySequence& keys, std::function<void()> run);
    // What an item's keys do: its menu's enabling step, then the item if it is enabled.
    std::function<void()> WhenEnabled(QAction* item, void (TfKestova::*enabling)());

    void FormCreate();
    void FormDestroy();
    // The settings file: read as the last step of creation, written as the last of destruction.
    void ReadOptions();
    void WriteOptions();

    // Selection.
    bool NavigateClips(QKeyEvent* event);
    void ClipClick(TImage* sender);
    void ClipMouseDown(TImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       QPoint position);
    void ClipMouseEnter(TImage* sender);
    void ShowClipPopup(TImage* sender, QPoint globalPosition);
    bool TurnWheel(QWheelEvent* event);
    void ScrollSelectionIntoView();

    // The grid of Clips.
    void FramePaint(TPaintBox& sender, TCanvas& canvas);
    void RefreshFrames();
    void EmptyFill(int index);
    // Shows Clip `index` as the store holds it: its picture, or the empty-Clip colour. The
    // grid's answer to every "Clip changed" the board reports.
    void ShowClip(int index);
    // The picture of Clip `index`, read back with the busy cursor when it left memory.
    TBitmap ClipPicture(int index);

    // Editing: the Edit menu's items enabled for what the clipboard offers, and a paste of it.
    void EnableEditItems(bool imageOffered);
    void PasteOffered(const std::optional<TImageOffer>& offer);
    // Ctrl+V: one question to the clipboard's owner serves the enabling step and the paste.
    void PasteByKeys();

    // The session journal: a board restored from it, and the warning that it cannot be kept.
    void RestoreBoard(const TBoardSnapshot& board);
    void WarnUnprotected(const QString& reason);
    // The program ends on purpose: its session goes with it.
    void EndOnPurpose();

    // Accessibility: names for the containers a screen reader walks through, and for each
    // thumbnail its Clip's index and image size.
    void NameContainers();
    void NameClip(int index);

    // Consolidate and trim.
    void MarkOccupiedClips();
    void CompactClips();
    void TrimEmptyClips();
    void RemoveClipsFrom(int first);
    // The grid with `count` Clips: fewer from the end, or `ad` more (the view stays where it is).
    void ShrinkGridTo(int count);
    void GrowGrid(int ad);
    void KeepSlotsInGrid();

    // Dropped files.
    void TakeInFiles(const QStringList& paths, bool asSeveral, QPoint dropPoint, int selected);
    void AcceptSeveralFiles(const QStringList& paths, const std::vector<int>& occupied);
    // Says which Clips a group of files will not overwrite; whether any Clip is empty.
    bool SayOccupiedClips(const std::vector<int>& occupied);
    void TakeInNamedFiles(const QStringList& paths);
    void AcceptOneFile(const QString& path, QPoint dropPoint, int selected,
                       const std::vector<int>& occupied);
    bool DroppedOnClip(int index, QPoint dropPoint) const;

    // Dragging a Clip's picture out to other programs, from its thumbnail or from the viewer.
    void ClipDragRequested(TImage* sender, Qt::KeyboardModifiers pressModifiers);
    void DragClipOut(int index, QWidget* source);

    // Saving and leaving.
    // The file bytes of Clip `index`; apart from writing them, so files can be made ahead.
    QByteArray ClipFileBytes(int index, TSaveFormat format);
    void WriteClipFile(int index, const QString& path, const QByteArray& bytes);
    void SaveAllInFormat(TSaveFormat format, const QString& name);
    bool AnyClipOccupied() const;
    bool AnyClipUnsaved() const;
    bool AnyUnsavedImageLeft() const;
    // Asks to save when a Clip is unsaved; whether the program may end now.
    bool MayEnd();

    Services services_;
    TKAbout* KAbout = nullptr;
    TKHelpMe* KHelpMe = nullptr;
    TKViewer* KViewer = nullptr;

    // The Clips themselves: the board, its session journal and its pixel budget. The window
    // shows the board through the thumbnails and frames, and changes it only by its operations.
    TClipStore store_;
    TBoard& clips_ = store_.Board();
    std::vector<TPaintBox*> PBs;
    std::vector<TImage*> IMs;
    TRect pbRect{};
    int zi = 0;
    int zp = 0;
    int isz = 0;
    int psz = 0;
    int gapr = 0;
    int cols = 0;
    int addclips = 0;
    QString INIDir;
    // Wheel movement short of a whole notch, kept for the next turn (touchpads send fractions).
    int wheelRemainder_ = 0;
    // Dropped files: one drop is taken in at a time, and another drag is refused meanwhile.
    bool takingDrop_ = false;
    // The Clip the viewer was last asked to show, which a drag from the viewer offers.
    int viewedClip_ = -1;
};

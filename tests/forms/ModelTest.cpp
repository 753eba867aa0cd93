// Random command sequences run on the real main window and on a small reference model of the
// Clip board, compared after every step. VISTREL_MODEL_SEED, VISTREL_MODEL_SEQUENCES and
// VISTREL_MODEL_STEPS change the run; a failure prints the settings that repeat it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>
#include <iostream>

#include "BoardState.h"
#include "ClipBoardModel.h"
#include "ModelCommands.h"
#include "clips/SessionFolders.h"
#include "controls/ColrBtn.h"
#include "forms/main/ScrollBox.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/desktop/Application.h"
#include "platform/widgets/PaintBox.h"
#include "support/MainWindowFixture.h"

namespace {

using Kind = ModelCommand::Kind;

// An unset variable and one that is not a whole number both give the fallback.
int Setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Answers only the question a step expects; any other question is recorded and cancelled.
class StepDialogs : public Dialogs {
  public:
    std::vector<Message> shown;
    // Armed by a step just before it acts and used up by the first question, so a second question
    // in the same step is cancelled.
    std::optional<Answer> answer;
    // Two levels of optional: the outer one tells whether the step expects a save dialog, the
    // inner one whether the user picks a name or cancels.
    std::optional<std::optional<QString>> saveName;
    int saveDialogs = 0;

    Answer ShowMessageBox(const Message& message) override {
        shown.push_back(message);
        // A box with only an OK button does not use up the armed answer, which stays for a real
        // question later in the step.
        if (message.buttons == Buttons::OK) {
            return Answer::OK;
        }
        const Answer given = answer.value_or(Answer::Cancel);
        answer.reset();
        return given;
    }
    std::optional<TColor> PickColor(TColor) override { return std::nullopt; }
    std::optional<QString> PickSaveFile(const SavePicture&) override {
        ++saveDialogs;
        const std::optional<QString> name = saveName.value_or(std::nullopt);
        saveName.reset();
        return name;
    }

    // Called before each step, so an answer that was armed but not asked for cannot reach a later
    // step.
    void Reset() {
        shown.clear();
        answer.reset();
        saveName.reset();
        saveDialogs = 0;
    }
    // The texts shown; an error box, whose text is the platform's, reads "<error>".
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Message& message : shown) {
            texts.push_back(message.icon == Icon::Error ? QStringLiteral("<error>") : message.text);
        }
        return texts;
    }
};

struct StepFailure {
    // Index into the sequence, counted from 0; the failure message adds 1.
    size_t step;
    std::string what;
};

class ModelTest : public MainWindowFixture {
  protected:
    bool CreatesWindowInSetUp() const override { return false; }
    void TearDown() override {
        MainWindowFixture::TearDown();
        // StartProgram put stepDialogs in charge of the application's dialogs; this hands them
        // back to the fixture's own once the window is torn down.
        TApplication::Instance()->SetDialogs(&dialogs);
    }

    void KeepSettingsInMemory();
    std::optional<StepFailure> Run(const ModelSequence& sequence);

  private:
    void StartProgram();
    std::optional<std::string> Step(const ModelCommand& command, size_t index);
    // Does what the command says to the window and to the model; the boxes the model expects.
    std::vector<QString> Apply(const ModelCommand& command, size_t index);
    std::vector<QString> ApplySaveAll(const ModelCommand& command, size_t index);
    std::vector<QString> CrashAndRestore(bool restore);
    std::optional<std::string> WrongFiles(size_t index) const;
    std::optional<std::string> WrongThumbnails();
    BoardState Board();

    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    QString DroppedFile(int picture);
    void Drop(const std::vector<int>& pictures, QPoint clientPoint);

    StepDialogs stepDialogs;
    std::unique_ptr<QTemporaryDir> memoryFolder;
    // Moved forward by Apply in step with the window, and replaced by a fresh one at the start of
    // each Run.
    ClipBoardModel model;
    // Holds the files dropped and saved in one Run. A new folder each time keeps the files of
    // earlier sequences out of the counts in WrongFiles.
    std::unique_ptr<QTemporaryDir> folder;
    int expectedSaveDialogs = 0;
    // The Clips the step's Save All writes, each with its picture.
    std::vector<std::pair<int, int>> saved;
};

// Every window writes the settings file as it closes, one synced write per entry. The many
// windows of a run keep it in memory where there is a memory file system, so the disk does not
// set the pace.
void ModelTest::KeepSettingsInMemory() {
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        return;
    }
    // Kept in a member because QTemporaryDir deletes its folder when destroyed, and the link made
    // below must stay valid for all windows of the run.
    memoryFolder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vistrel-model-XXXXXX"));
    if (memoryFolder->isValid()) {
        QFile::link(memoryFolder->path(), QDir(HomePath()).filePath(QStringLiteral("Documents")));
    }
}

// Starts the program and fixes the options the model takes for granted, whatever the settings file
// holds from the window before. Confirmation is on so that clearing asks, and Save Clips saves
// all. Options that vary, such as trimming and the number of Clips to add, are set by the steps
// that use them.
void ModelTest::StartProgram() {
    TApplication::Instance()->SetDialogs(&stepDialogs);
    program = std::make_unique<ProgramWindows>(Services{stepDialogs, screen, clipboard, dragging});
    TfKestova& w = Window();
    w.cbRollOver->setChecked(false);
    w.cbShowFull->setChecked(false);
    w.cbArrowOpt->setChecked(true);
    w.cbConf->setChecked(true);
    w.cbSaveAll->setChecked(true);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Plays a sequence on a fresh window and model and returns the first failing step, or nothing when
// all steps agree. It can be called again and again, as Shrink does, because it starts from an
// empty model, folder and session root and leaves no window behind.
std::optional<StepFailure> ModelTest::Run(const ModelSequence& sequence) {
    model = ClipBoardModel();
    folder = std::make_unique<QTemporaryDir>();
    // The sessions of earlier runs are no orphans of this one.
    if (SessionsRoot().startsWith(HomePath())) {
        // Only a session root inside the test's home folder is removed; one anywhere else is left
        // alone.
        QDir(SessionsRoot()).removeRecursively();
    }
    StartProgram();
    std::optional<StepFailure> failure;
    for (size_t i = 0; i < sequence.size() && !failure; ++i) {
        if (const auto what = Step(sequence[i], i)) {
            failure = StepFailure{i, *what};
        }
    }
    DestroyWindow();
    return failure;
}

// Runs one command on both sides and returns the first disagreement as text. The board is read
// before and after, which allows two kinds of check: rules that hold without the model, such as
// the board's shape and no unsaved picture being lost, and the exact comparison with the model.
// Boxes, files and thumbnails are compared as well.
std::optional<std::string> ModelTest::Step(const ModelCommand& command, size_t index) {
    stepDialogs.Reset();
    expectedSaveDialogs = 0;
    saved.clear();
    const BoardState before = Board();
    const std::vector<QString> expectedBoxes = Apply(command, index);
    const BoardState after = Board();
    if (auto broken = BrokenShape(after)) {
        return broken;
    }
    if (stepDialogs.Texts() != expectedBoxes) {
        std::string shown;
        for (const QString& text : stepDialogs.Texts()) {
            shown += " [" + text.toStdString() + "]";
        }
        return "the boxes shown were" + (shown.empty() ? " none" : shown) + ", not those expected";
    }
    if (stepDialogs.saveDialogs != expectedSaveDialogs) {
        return "the save dialog was shown " + std::to_string(stepDialogs.saveDialogs) + " times";
    }
    // True only when a box was expected and the command carries a yes. For Tab or Consolidate,
    // `yes` means something else, but they expect no box, so it stays false; the same holds for
    // ClearAll(OK) on an empty board.
    const bool answeredOk = !expectedBoxes.empty() && command.yes;
    if (auto lost = LostUnsavedImage(before, after, command, answeredOk)) {
        return lost;
    }
    if (auto difference = DifferenceFromModel(after, model)) {
        return difference;
    }
    // Runs after every command, not just Save All: `saved` is then empty, so no file with this
    // step's name may exist.
    if (auto files = WrongFiles(index)) {
        return files;
    }
    return WrongThumbnails();
}

std::vector<QString> ModelTest::Apply(const ModelCommand& c, size_t index) {
    TfKestova& w = Window();
    switch (c.kind) {
        case Kind::Paste:
            QGuiApplication::clipboard()->setImage(NumberedPicture(c.images[0]));
            PressKey(Qt::Key_V, Qt::ControlModifier);
            model.Paste(c.images[0]);
            return {};
        // The model is left untouched: pasting text must change nothing and show no box.
        case Kind::PasteText:
            QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
            PressKey(Qt::Key_V, Qt::ControlModifier);
            return {};
        case Kind::Delete:
            PressKey(Qt::Key_Delete);
            model.Delete();
            return {};
        case Kind::Undo:
            PressKey(Qt::Key_Z, Qt::ControlModifier);
            model.Undo();
            return {};
        case Kind::ClearAll: {
            // Taken from the model before it is cleared, since the expected question depends on
            // the board as it was. An empty board is cleared without asking.
            const bool asks = model.AnyOccupied();
            stepDialogs.answer = c.yes ? Dialogs::Answer::OK : Dialogs::Answer::Cancel;
            Click(w.bClear);
            if (asks && c.yes) {
                model.ClearAll();
            }
            return asks ? std::vector<QString>{QStringLiteral("Clear all Clips?")}
                        : std::vector<QString>{};
        }
        case Kind::Add:
            (c.count == 6 ? w.rb6 : c.count == 12 ? w.rb12 : w.rb18)->setChecked(true);
            Click(w.bAdd);
            model.Add(c.count);
            return {};
        case Kind::Consolidate:
            w.cbTrim->setChecked(c.yes);
            Click(w.bCons);
            model.Consolidate(c.yes);
            return {};
        case Kind::Tab:
            // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the test sends it
            // in that form.
            PressKey(c.yes ? Qt::Key_Backtab : Qt::Key_Tab,
                     c.yes ? Qt::ShiftModifier : Qt::NoModifier);
            model.Tab(c.yes);
            return {};
        case Kind::Arrow:
            PressKey(static_cast<Qt::Key>(c.count));
            model.Arrow(static_cast<Qt::Key>(c.count));
            return {};
        case Kind::Click:
            // Brings the drawn number into range: 35 on a board of 12 Clips clicks thumbnail 11.
            // The model's selection is set first and then used to find the widget to click.
            model.selected = c.count % model.Count();
            Click(Probe().IM(model.selected));
            return {};
        case Kind::DropSeveral: {
            auto boxes = model.DropSeveral(c.images);
            // A point just inside the control panel, so the drop does not land on a thumbnail.
            Drop(c.images, w.pCtls->mapTo(w.centralWidget(), QPoint(4, 4)));
            return boxes;
        }
        case Kind::DropOff: {
            auto boxes = model.DropOff(c.images[0]);
            Drop(c.images, w.pCtls->mapTo(w.centralWidget(), QPoint(4, 4)));
            return boxes;
        }
        case Kind::DropOn: {
            // Looked up before model.DropOn runs, so the target is the Clip selected when the drop
            // starts.
            TImage* thumbnail = Probe().IM(model.selected);
            // The selected thumbnail may be scrolled out of sight, and the drop point must lie on
            // it within the visible grid.
            w.sbMain->ensureWidgetVisible(thumbnail, 0, 0);
            stepDialogs.answer = c.yes ? Dialogs::Answer::OK : Dialogs::Answer::Cancel;
            auto boxes = model.DropOn(c.images[0], c.yes);
            // The middle of a thumbnail of 139 pixels, as 69 pixels lie on either side of it.
            Drop(c.images, thumbnail->mapTo(w.centralWidget(), QPoint(69, 69)));
            return boxes;
        }
        case Kind::SaveAll:
        case Kind::SaveAllLost:
            return ApplySaveAll(c, index);
        case Kind::CrashRestore:
            return CrashAndRestore(c.yes);
    }
    return {};
}

// The program ends as a kill ends it, once its journal has the board, and starts again.
std::vector<QString> ModelTest::CrashAndRestore(bool restore) {
    // The restored board is compared exactly with the model, so each change has to be in the
    // journal before the program goes.
    Probe().FlushJournal();
    DestroyWindow();
    StartProgram();
    const int clipsHeld = static_cast<int>(
        std::count_if(model.images.begin(), model.images.end(), [](int image) { return image; }));
    // The undo image counts unless a Clip holds the same picture (a Delete undone).
    const bool undoHeld = model.undoImage != 0 &&
                          std::ranges::find(model.images, model.undoImage) == model.images.end();
    // With Clips holding #1 and #2, an undo image of #2 adds nothing and the question names 2
    // images; an undo image of #3 makes it 3.
    const int held = clipsHeld + (undoHeld ? 1 : 0);
    stepDialogs.answer = restore ? Dialogs::Answer::Yes : Dialogs::Answer::No;
    Window().OfferRestore();
    // Whatever the answer, the session of the crashed program is gone, on Yes once this
    // program's own session holds the board.
    Probe().FlushJournal();
    QCoreApplication::processEvents();
    EXPECT_LE(SessionFolders(SessionsRoot()).size(), 1);
    // After a No, or with nothing to restore, the program goes on with a new board, and so does
    // the model. After a Yes the model stays as it was, so the restored board must match it in
    // full.
    if (held == 0 || !restore) {
        model = ClipBoardModel();
    }
    // No picture was held, so no question is expected and the armed answer goes unused.
    if (held == 0) {
        return {};
    }
    const QString opening = QStringLiteral("Vistrel did not close normally. ");
    if (undoHeld) {
        // Here the single image can only be the undo image, as undoHeld already accounts for one.
        return {opening + (held == 1 ? QStringLiteral("Restore the 1 image it held, the one Undo "
                                                      "brings back?")
                                     : QStringLiteral("Restore the %1 images it held, one of "
                                                      "them the image Undo brings back?")
                                           .arg(held))};
    }
    return {opening + (held == 1 ? QStringLiteral("Restore the 1 image it held?")
                                 : QStringLiteral("Restore the %1 images it held?").arg(held))};
}

std::vector<QString> ModelTest::ApplySaveAll(const ModelCommand& c, size_t index) {
    const QDir dir(folder->path());
    const bool asks = model.AnyOccupied();
    // On an empty board Save All has nothing to write and must not even show the save dialog.
    expectedSaveDialogs = asks ? 1 : 0;
    std::vector<QString> boxes;
    if (c.kind == Kind::SaveAllLost) {
        // The subfolder is never created, so writing fails. The model is not told of any save, and
        // `saved` stays empty.
        stepDialogs.saveName = dir.filePath(QStringLiteral("vanished/clip.bmp"));
        boxes = {QStringLiteral("<error>")};
    } else if (c.yes) {
        // The step's index in the name keeps the files of different steps apart: step 7 saves Clip
        // 3 as save7_3.bmp.
        stepDialogs.saveName = dir.filePath(QStringLiteral("save%1_.bmp").arg(index));
        for (const int clip : model.SaveAll()) {
            saved.emplace_back(clip, model.images[clip]);
        }
    } else {
        // The dialog is shown but returns no name, as when the user cancels.
        stepDialogs.saveName = std::optional<QString>();
    }
    Click(Window().bSave);
    // The error of the lost folder is expected only if the board held something to save.
    return asks ? boxes : std::vector<QString>{};
}

// Save All wrote one file for each occupied Clip, named by its index, holding its picture.
std::optional<std::string> ModelTest::WrongFiles(size_t index) const {
    const QDir dir(folder->path());
    // The underscore ends the index, so the pattern for step 1 does not match the files of step
    // 12.
    const QString stem = QStringLiteral("save%1_").arg(index);
    const QStringList written = dir.entryList({stem + QStringLiteral("*.bmp")}, QDir::Files);
    // The count catches files too many; the loop below then finds missing or wrong ones, with a
    // missing file read as picture 0.
    if (static_cast<size_t>(written.size()) != saved.size()) {
        return "Save All wrote " + std::to_string(written.size()) + " files, not " +
               std::to_string(saved.size());
    }
    for (const auto& [clip, picture] : saved) {
        const QString path = dir.filePath(stem + QStringLiteral("%1.bmp").arg(clip));
        const int found = QFile::exists(path) ? PictureNumber(ReadBmp(ReadWholeFile(path))) : 0;
        if (found != picture) {
            return "Save All's file " + path.toStdString() + " holds #" + std::to_string(found);
        }
    }
    return std::nullopt;
}

// Each thumbnail shows its Clip's picture, or the empty-Clip colour when the Clip is empty.
std::optional<std::string> ModelTest::WrongThumbnails() {
    // Read from the window's own colour button, so the check follows whatever colour is set there.
    const QRgb empty = ToQColor(Window().bBkg->Color()).rgb();
    for (int i = 0; i < model.Count(); ++i) {
        const TBitmap& picture = Probe().IM(i)->Picture();
        const bool right = model.images[i] != 0
                               ? PictureNumber(picture) == model.images[i]
                               : picture.Width() == 139 && picture.Image().pixel(0, 0) == empty;
        if (!right) {
            return "thumbnail " + std::to_string(i) + " does not show its Clip";
        }
    }
    return std::nullopt;
}

// Reads the window's state into plain values, with each picture reduced to its number, so that it
// can be compared with the model and with the board before the step.
BoardState ModelTest::Board() {
    KestovaProbe p = Probe();
    BoardState board;
    board.clipCount = p.ClipCt();
    const QWidget* grid = Window().sbMain->Content();
    // Counts the widgets really present in the grid, independently of ClipCt, so a thumbnail or
    // frame left behind or missing shows up.
    board.widgetCounts = {
        static_cast<size_t>(grid->findChildren<TImage*>(Qt::FindDirectChildrenOnly).size()),
        static_cast<size_t>(grid->findChildren<TPaintBox*>(Qt::FindDirectChildrenOnly).size())};
    for (int i = 0; i < p.ClipCt(); ++i) {
        board.images.push_back(PictureNumber(p.bmp(i)));
    }
    board.flags = p.isDirtyFlag();
    board.selected = p.pbFlag();
    board.undoClip = p.uFlag();
    board.undoImage = PictureNumber(p.ubmp());
    board.undoFlag = p.uDirtyFlag();
    return board;
}

// Writes the file to be dropped and returns its path. Number 0 becomes a text file, which the
// program does not take; any other number becomes a bitmap whose picture carries that number.
QString ModelTest::DroppedFile(int picture) {
    const QDir dir(folder->path());
    if (picture == 0) {
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        WriteWholeFile(path, "not a picture");
        return path;
    }
    const QString path = dir.filePath(QStringLiteral("picture%1.bmp").arg(picture));
    TBitmap bitmap;
    bitmap.SetImage(NumberedPicture(picture), TPixelFormat::pf32bit);
    WriteWholeFile(path, WriteBmp(bitmap));
    return path;
}

// Drops the files as a file manager does: enter, move, release, then the queued taking-in.
void ModelTest::Drop(const std::vector<int>& pictures, QPoint clientPoint) {
    QList<QUrl> urls;
    for (const int picture : pictures) {
        urls << QUrl::fromLocalFile(DroppedFile(picture));
    }
    QMimeData data;
    data.setUrls(urls);
    TfKestova& w = Window();
    // The events go straight to the main window, so the point has to be in its coordinates rather
    // than those of the central widget.
    const QPointF at = w.centralWidget()->mapTo(&w, clientPoint);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    // The window takes the files in through a queued call. Delivering it here completes the drop
    // before Step reads the board.
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
}

// Takes commands out of a failing sequence while it still fails: halves, quarters, ... and
// single commands, each time cut after the step that fails.
ModelSequence Shrink(ModelSequence sequence,
                     const std::function<std::optional<StepFailure>(const ModelSequence&)>& run) {
    // The sequence passed in must fail, as the result is used without a check. With 8 commands
    // failing at index 5, 6 remain, and the chunks tried are 3 and then 1.
    sequence.resize(run(sequence)->step + 1);
    for (size_t chunk = sequence.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t start = 0; start + chunk <= sequence.size();) {
            ModelSequence shorter = sequence;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(start),
                          shorter.begin() + static_cast<std::ptrdiff_t>(start + chunk));
            // Any failure counts, even one that differs from the original. On success `start`
            // stays put, because the commands after the removed chunk have moved into its place.
            if (const auto failure = run(shorter)) {
                shorter.resize(failure->step + 1);
                sequence = shorter;
            } else {
                start += chunk;
            }
        }
    }
    return sequence;
}

}  // namespace

TEST_F(ModelTest, RandomCommandSequencesKeepTheBoardAsTheRulesSay) {
    const int seed = Setting("VISTREL_MODEL_SEED", 1);
    const int sequences = Setting("VISTREL_MODEL_SEQUENCES", 40);
    const int steps = Setting("VISTREL_MODEL_STEPS", 25);
    // Has to come before the first window, which would otherwise write its settings to the disk.
    KeepSettingsInMemory();
    const auto run = [this](const ModelSequence& sequence) { return Run(sequence); };
    for (int n = 0; n < sequences; ++n) {
        // Each sequence gets its own generator, seeded 1, 2, 3 and so on by default, so a failing
        // one can be run alone without those before it.
        QRandomGenerator random(static_cast<quint32>(seed + n));
        const ModelSequence sequence = RandomSequence(random, steps);
        if (!run(sequence)) {
            continue;
        }
        const ModelSequence shortest = Shrink(sequence, run);
        // Runs the shortened sequence once more to get its step and message; Shrink returns only
        // sequences that failed, so a result is expected here.
        const StepFailure failure = *run(shortest);
        // Ends the test at the first failing sequence; the remaining seeds are not tried.
        FAIL() << "sequence of seed " << seed + n << " failed (VISTREL_MODEL_SEED=" << seed + n
               << " VISTREL_MODEL_SEQUENCES=1 repeats it)\nshortest failing sequence: "
               << Describe(shortest) << "\nat step " << failure.step + 1 << ": " << failure.what;
    }
    std::cout << "[ model    ] " << sequences << " sequences of " << steps << " commands from seed "
              << seed << " matched the model\n";
}

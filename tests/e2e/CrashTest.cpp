// The real program killed at random moments and started again: answered Yes, every Clip comes
// back pixel for pixel with its unsaved flag, as the board stood at most two seconds before the
// kill; answered No, the session is gone. VISTREL_CRASH_SEED repeats a run.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <map>
#include <optional>

#include "ClipOwners.h"
#include "JournalChecks.h"
#include "Polling.h"
#include "ScreenChecks.h"
#include "XvfbSession.h"
#include "clips/SessionFolders.h"
#include "clips/SessionReader.h"
#include "forms/ClipBoardModel.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"

namespace {

// The changes of the last two seconds before a kill may be lost; none older.
constexpr qint64 kSyncedWithinMs = 2000;
const QPoint kSourceAt(1150, 900);
// "Consolidate" and "Save Clips" from the first Clip's thumbnail: the control panel lies above
// the grid.
const QPoint kConsolidateFromFirstClip(676 + 48 - 19, 8 + 20 - 129 - 22);
const QPoint kSaveFromFirstClip(458 + 48 - 19, 8 + 20 - 129 - 22);

const QPoint kClearFromFirstClip(349 + 48 - 19, 8 + 20 - 129 - 22);
const QPoint kAddFromFirstClip(567 + 48 - 19, 8 + 20 - 129 - 22);
// The squares that show the marks of "Save All Clips" and "Confirm on Clear", 14 x 15.
const QPoint kSaveAllMarkFromFirstClip(467 - 19, 69 - 129 - 22);
const QPoint kConfirmMarkFromFirstClip(349 - 19, 69 - 129 - 22);

// Whether the check box whose mark square is at `mark` shows its tick.
bool ShowsTick(const QImage& shot, QPoint mark) {
    int dark = 0;
    for (int y = mark.y(); y < mark.y() + 15; ++y) {
        for (int x = mark.x(); x < mark.x() + 14; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            dark += qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90 ? 1 : 0;
        }
    }
    return dark > 8;
}

// How many times larger the pictures are than the few thousand pixels of the default:
// the run under load of the benchmarks makes them megapixels, so the journal's deadline counts.
int PictureScale() {
    bool given = false;
    const int scale = qEnvironmentVariableIntValue("VISTREL_CRASH_SCALE", &given);
    return given && scale > 0 ? scale : 1;
}

// Picture n: every pixel tells its place and its picture, so no wrong pixel goes unseen.
QImage Picture(int n) {
    QImage image((60 + 13 * n % 50) * PictureScale(), (40 + 7 * n % 30) * PictureScale(),
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 5 + n * 17) & 255, (y * 3 + n * 29) & 255, n & 255));
        }
    }
    return image;
}

std::string Describe(const ClipBoardModel& board) {
    std::string text = "selected " + std::to_string(board.selected) + ", undo " +
                       std::to_string(board.undoClip) + ":" + std::to_string(board.undoImage) +
                       ":" + std::to_string(board.undoFlag) + ", Clips";
    for (int i = 0; i < board.Count(); ++i) {
        text += " " + std::to_string(board.images[i]) + ":" + std::to_string(board.flags[i]);
    }
    return text;
}

class CrashAndRestore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.Started()) << "Xvfb did not start";
        ASSERT_TRUE(home.isValid());
        WriteSettingsWithoutRollover(home.path());
        root = home.path() + QStringLiteral("/.local/state/vistrel");
        bool given = false;
        const int seed = qEnvironmentVariableIntValue("VISTREL_CRASH_SEED", &given);
        random.seed(static_cast<quint32>(given ? seed : 1));
        std::cout << "[ crash    ] VISTREL_CRASH_SEED=" << (given ? seed : 1)
                  << " repeats this run\n";
    }

    void TearDown() override {
        if (source) {
            source->kill();
            source->waitForFinished(5000);
        }
    }

    void Start() {
        mainWindow = session.StartProgram(home.path());
        ASSERT_FALSE(mainWindow.isEmpty()) << "no window titled Vistrel appeared";
    }

    void Key(const QString& keys) {
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
        session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    }

    void Paste() {
        const int n = next++;
        const QString path = home.filePath(QStringLiteral("paste%1.png").arg(n));
        ASSERT_TRUE(Numbered(n).save(path, "PNG"));
        StopOwner();
        owner = session.OfferImage(path);
        ASSERT_TRUE(owner) << "xclip did not take the clipboard";
        Key(QStringLiteral("ctrl+v"));
        model.Paste(n);
    }

    // Two files dropped on the window together, dragged from another program.
    void DropTwo() {
        QStringList files;
        std::vector<int> numbers;
        for (int k = 0; k < 2; ++k) {
            numbers.push_back(next++);
            TBitmap bitmap;
            bitmap.SetImage(Numbered(numbers.back()), TPixelFormat::pf32bit);
            files << home.filePath(QStringLiteral("drop%1.bmp").arg(numbers.back()));
            WriteWholeFile(files.back(), WriteBmp(bitmap));
        }
        if (source) {
            source->kill();
            source->waitForFinished(5000);
        }
        source = session.Start(
            QStringLiteral(VISTREL_DRAG_SOURCE),
            QStringList{QString::number(kSourceAt.x()), QString::number(kSourceAt.y())} + files);
        ASSERT_FALSE(session.WaitForWindow(QStringLiteral("^Drag Source$"), 10000).isEmpty());
        const std::vector<QString> boxes = model.DropSeveral(numbers);
        session.DragFrom(*source, kSourceAt + QPoint(60, 60),
                         firstClip + QPoint(kThumbnailEdge / 2, 50));
        // "Multiple Paste" or "No empty Clips": closed as the user does. Each box comes once the
        // file before it is read, seconds later for large pictures on a busy machine; a box left
        // open would swallow the clicks of the commands that follow.
        QString previous;
        for (const QString& text : boxes) {
            const QString box = session.WaitForWindow(text.startsWith(QStringLiteral("No empty"))
                                                          ? QStringLiteral("^Sorry$")
                                                          : QStringLiteral("^Multiple Paste$"),
                                                      60000, previous);
            ASSERT_FALSE(box.isEmpty()) << "no box saying: " << text.toStdString();
            session.Run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
            session.Run(QStringLiteral("xdotool"),
                        {QStringLiteral("key"), QStringLiteral("Return")});
            previous = box;
        }
        // The source says how the drag ended once the program has taken the drop.
        EXPECT_TRUE(WaitForSaying(*source, "dropped", 60000)) << "the drag did not end";
    }

    void Click(QPoint at) {
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
    }

    void Consolidate() {
        Click(firstClip + kConsolidateFromFirstClip);
        model.Consolidate(true);
    }

    // "Save Clips" with "Save All Clips" checked, a new name typed into the save dialog; the
    // Clips saved lose their unsaved flags.
    void SaveAll() {
        if (!model.AnyOccupied()) {
            return;
        }
        CheckSaveAll(true);
        Click(firstClip + kSaveFromFirstClip);
        const int save = ++saves;
        ASSERT_TRUE(session.SaveAs(home.filePath(QStringLiteral("save%1_.bmp").arg(save))))
            << "the save dialog did not open";
        const std::vector<int> saved = model.SaveAll();
        // The first file written: the save is under way, its later Clips may be still to come.
        const QString first =
            home.filePath(QStringLiteral("save%1_%2.bmp").arg(save).arg(saved[0]));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(first); }, 30000))
            << "Save All wrote no file";
    }

    void CheckSaveAll(bool all) {
        ASSERT_TRUE(ClickUntilShown(kSaveAllMarkFromFirstClip, all)) << "Save All Clips stuck";
    }

    // Clicks the check box until the screen shows it as wanted: a click the program held off
    // while it was busy is lost, and the user clicks again.
    bool ClickUntilShown(QPoint markFromFirstClip, bool ticked) {
        const QPoint mark = firstClip + markFromFirstClip;
        const auto shown = [&] { return ShowsTick(session.Screenshot(), mark) == ticked; };
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            if (shown()) {
                return true;
            }
            Click(mark + QPoint(7, 7));
            WaitFor(shown, 2000);
        }
        return false;
    }

    // The program holds off clicks and keys while a command's work runs (a paste waiting for
    // the owner, a drop or a save on its thread): a command given then is lost, as the user's
    // would be. So each command waits until the program takes a click again: "Confirm on
    // Clear", which changes no Clip, clicked off and on.
    void WaitUntilTakingInput() {
        for (const bool ticked : {false, true}) {
            ASSERT_TRUE(ClickUntilShown(kConfirmMarkFromFirstClip, ticked))
                << "the program took no click for two minutes";
        }
    }

    // "Clear All Clips", confirmed in the box it asks with.
    void ClearAll() {
        const bool asks = model.AnyOccupied();
        Click(firstClip + kClearFromFirstClip);
        if (asks) {
            const QString box = session.WaitForWindow(
                QStringLiteral("^Confirm Clear of all Images$"), 60000, mainWindow);
            ASSERT_FALSE(box.isEmpty()) << "Clear All asked nothing";
            session.Run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
            session.Run(QStringLiteral("xdotool"),
                        {QStringLiteral("key"), QStringLiteral("Return")});
        }
        model.ClearAll();
    }

    // "Add Clips", six as the settings have it.
    void AddClips() {
        Click(firstClip + kAddFromFirstClip);
        model.Add(6);
    }

    // "Save Clips" with "Save All Clips" unchecked: the selected Clip to a file of a new name.
    void SaveSelected() {
        if (!model.SaveSelected()) {
            return;
        }
        CheckSaveAll(false);
        Click(firstClip + kSaveFromFirstClip);
        const QString path = home.filePath(QStringLiteral("one%1.bmp").arg(++saves));
        ASSERT_TRUE(session.SaveAs(path)) << "the save dialog did not open";
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(path); }, 30000))
            << "Save As wrote no file";
    }

    // One command drawn at random, done the way the user does it.
    void RandomCommand() {
        ASSERT_NO_FATAL_FAILURE(WaitUntilTakingInput());
        // The command before is done by now: its pictures reached their Clips no later, and
        // the deadline counts from there, not from the keys that began it.
        history.back().at = clock.elapsed();
        const int command = random.bounded(12);
        // What ran before a failure, for the run that repeats it.
        std::cout << "[ crash    ] command " << command << "\n";
        switch (command) {
            case 0:
            case 1:
            case 2:
                Paste();
                break;
            case 3:
                DropTwo();
                break;
            case 4:
                Key(QStringLiteral("Tab"));
                model.Tab(false);
                break;
            case 5:
                Key(QStringLiteral("Delete"));
                model.Delete();
                break;
            case 6:
                Key(QStringLiteral("ctrl+z"));
                model.Undo();
                break;
            case 7:
                SaveAll();
                break;
            case 8:
                ClearAll();
                break;
            case 9:
                AddClips();
                break;
            case 10:
                SaveSelected();
                break;
            default:
                Consolidate();
                break;
        }
        history.push_back({clock.elapsed(), model});
    }

    // Runs commands and kills the program at a random moment of the last one.
    void CommandsThenKill(int count) {
        for (int k = 0; k < count; ++k) {
            RandomCommand();
            QThread::msleep(static_cast<unsigned long>(random.bounded(400)));
        }
        QThread::msleep(static_cast<unsigned long>(random.bounded(1500)));
        killedAt = clock.elapsed();
        session.KillProgram();
        StopOwner();
    }

    void StopOwner() {
        if (owner) {
            owner->kill();
            owner->waitForFinished(3000);
        }
    }

    // The boards the restored one may be: the one standing two seconds before the kill, and
    // every one after it.
    std::vector<ClipBoardModel> Candidates() const {
        std::vector<ClipBoardModel> boards{history.front().board};
        for (const Moment& moment : history) {
            if (moment.at <= killedAt - kSyncedWithinMs) {
                boards.front() = moment.board;
            } else {
                boards.push_back(moment.board);
            }
        }
        return boards;
    }

    // The board the program holds, read back from its own session as numbered pictures.
    ClipBoardModel BoardOf(const TBoardSnapshot& snapshot) const {
        const auto number = [this](const TBitmap& bitmap) {
            if (bitmap.Empty()) {
                return 0;
            }
            const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
            for (int n = 1; n < next; ++n) {
                if (image == Numbered(n)) {
                    return n;
                }
            }
            return -1;
        };
        ClipBoardModel board;
        board.images.assign(static_cast<size_t>(snapshot.clipCount), 0);
        board.flags.assign(static_cast<size_t>(snapshot.clipCount), 0);
        for (const TBoardSnapshot::Clip& clip : snapshot.clips) {
            board.images[static_cast<size_t>(clip.index)] = number(clip.image);
            board.flags[static_cast<size_t>(clip.index)] = clip.flag;
        }
        board.selected = snapshot.selected;
        board.undoClip = snapshot.undoIndex;
        board.undoImage = number(snapshot.undoImage);
        board.undoFlag = snapshot.undoImage.Empty() ? 0 : snapshot.undoFlag;
        return board;
    }

    // Waits for the running program's own session to hold one of the candidate boards; the
    // last board it held otherwise, described in `seen`.
    std::optional<ClipBoardModel> RestoredCandidate(const std::vector<ClipBoardModel>& candidates,
                                                    std::string& seen) {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            for (const QString& folder : SessionFolders(root)) {
                const TRestoredBoard running = ReadSession(folder);
                if (!running.lost.isEmpty()) {
                    continue;
                }
                seen = Describe(BoardOf(running.board));
                for (const ClipBoardModel& candidate : candidates) {
                    if (Describe(candidate) == seen) {
                        return candidate;
                    }
                }
            }
            QThread::msleep(200);
        }
        return std::nullopt;
    }

    // The restore question: the window captioned as the main one, but of a box's size.
    QString Question() { return Question(session); }

    static QString Question(XvfbSession& on) {
        // Long: the program reads the session before it asks, seconds on a busy machine.
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            for (const QString& id : on.VisibleWindows(QStringLiteral("^Vistrel$"))) {
                const QByteArray shell =
                    on.Run(QStringLiteral("xdotool"),
                           {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
                for (const QByteArray& line : shell.split('\n')) {
                    if (line.startsWith("WIDTH=") && line.mid(6).toInt() < 800) {
                        return id;
                    }
                }
            }
            QThread::msleep(200);
        }
        return {};
    }

    int Held(const ClipBoardModel& board) const {
        return static_cast<int>(
            std::count_if(board.images.begin(), board.images.end(), [](int n) { return n > 0; }));
    }

    // Large enough that its record is still being written when the end comes.
    static QImage Large() {
        QImage large(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x) {
                large.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
            }
        }
        return large;
    }

    void PasteLargeUntilItIsBeingWritten(XvfbSession& on) {
        const QString path = home.filePath(QStringLiteral("large.png"));
        ASSERT_TRUE(Large().save(path, "PNG"));
        owner = on.OfferImage(path);
        ASSERT_TRUE(owner) << "xclip did not take the clipboard";
        on.Run(QStringLiteral("xdotool"),
               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
        on.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
        ASSERT_TRUE(WaitFor([this] { return AnImageRecordIsBeingWrittenOrDone(root); }, 20000))
            << "the pasted picture never reached the journal";
    }

    // The end signal a logout sends to the program that shows `window`; it ends by itself.
    void LogOut(const QString& window) {
        const QByteArray pid =
            session.Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window});
        ASSERT_EQ(::kill(pid.trimmed().toInt(), SIGTERM), 0);
        EXPECT_TRUE(session.ProgramEndsCleanly(10000));
    }

    // The session left holds the large picture; the next start offers it, and Yes brings it
    // back pixel for pixel.
    void ExpectTheLargePictureOfferedAndRestored() {
        // A program that ended before its board held anything may leave an empty session too.
        QStringList sessions = SessionFolders(root);
        sessions.removeIf([](const QString& folder) { return HeldImages(folder) == 0; });
        ASSERT_EQ(sessions.size(), 1);
        EXPECT_EQ(HeldImages(sessions[0]), 1);

        Start();
        const QString question = Question();
        ASSERT_FALSE(question.isEmpty()) << "no question about the session left behind";
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
        session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(sessions[0]); }, 20000));
        const QStringList restored = SessionFolders(root);
        ASSERT_EQ(restored.size(), 1);
        const TRestoredBoard board = ReadSession(restored[0]);
        ASSERT_EQ(board.board.clips.size(), 1u);
        EXPECT_EQ(board.board.clips[0].image.Image().convertToFormat(QImage::Format_RGB32),
                  Large());
    }

    // The program on a display of its own, which goes while the program writes the large
    // picture's record: the program ends within the time, and the next start offers the picture.
    void DisplayGoesWhileTheLargePictureIsWritten(XvfbSession::ServerEnd how) {
        XvfbSession going;
        ASSERT_TRUE(going.Started()) << "Xvfb did not start";
        mainWindow = going.StartProgram(home.path());
        ASSERT_FALSE(mainWindow.isEmpty()) << "no window titled Vistrel appeared";
        ASSERT_NO_FATAL_FAILURE(PasteLargeUntilItIsBeingWritten(going));
        EXPECT_TRUE(going.EndServerUnderProgram(how, 10000)) << "the program outlived its display";
        StopOwner();
        ExpectTheLargePictureOfferedAndRestored();
    }

    // Picture n, made once: at the benchmark's scale each is megapixels, compared many times.
    const QImage& Numbered(int n) const {
        auto made = pictures.find(n);
        if (made == pictures.end()) {
            made = pictures.emplace(n, Picture(n)).first;
        }
        return made->second;
    }

    struct Moment {
        qint64 at;
        ClipBoardModel board;
    };

    // Before the session: removed only once the session has ended the program writing in it.
    QTemporaryDir home;
    XvfbSession session;
    QString root;
    QString mainWindow;
    QPoint firstClip;
    QRandomGenerator random;
    QElapsedTimer clock;
    ClipBoardModel model;
    std::vector<Moment> history;
    qint64 killedAt = 0;
    int next = 1;
    int saves = 0;
    mutable std::map<int, QImage> pictures;
    std::unique_ptr<QProcess> owner;
    std::unique_ptr<QProcess> source;
};

}  // namespace

TEST_F(CrashAndRestore, KilledAtRandomTheBoardComesBackOnYesAndIsGoneOnNo) {
    Start();
    ASSERT_TRUE(ShowsEmptyGrid(session.ScreenWhere(ShowsTheEmptyGrid), &firstClip))
        << "no empty grid on screen";
    clock.start();
    history.push_back({0, model});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CommandsThenKill(6 + random.bounded(5));
        const QStringList orphans = SessionFolders(root);
        ASSERT_EQ(orphans.size(), 1);
        const std::vector<ClipBoardModel> candidates = Candidates();

        // The program asks about a session that holds an image; one that holds none goes
        // without a question, and the program starts as new.
        const bool offered = HeldImages(orphans.front()) > 0;
        // None held: right only if the board held none at some moment it may be restored as.
        ASSERT_TRUE(offered || std::any_of(candidates.begin(), candidates.end(),
                                           [this](const ClipBoardModel& board) {
                                               return Held(board) == 0 && board.undoImage == 0;
                                           }))
            << "the session lost what the board held two seconds before the kill: "
            << Describe(candidates.front());
        Start();
        if (!offered) {
            model = ClipBoardModel();
            history = {{clock.elapsed(), model}};
            continue;
        }
        const QString question = Question();
        ASSERT_FALSE(question.isEmpty()) << "no question about the crashed session";
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
        const bool restore = round == 0;
        session.Run(
            QStringLiteral("xdotool"),
            {QStringLiteral("key"), restore ? QStringLiteral("Return") : QStringLiteral("Escape")});
        // On Yes it goes once the running program's own session holds the board.
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(orphans.front()); }, 10000))
            << "the crashed session is still there";
        if (!restore) {
            // Only the running program's own session is left, and it holds nothing.
            for (const QString& folder : SessionFolders(root)) {
                EXPECT_EQ(HeldImages(folder), 0) << folder.toStdString();
            }
            break;
        }
        std::string seen = "no board";
        const std::optional<ClipBoardModel> matched = RestoredCandidate(candidates, seen);
        ASSERT_TRUE(matched) << "restored: " << seen << "\nexpected, two seconds before the kill: "
                             << Describe(candidates.front());
        std::cout << "[ crash    ] restored " << seen << "\n";
        model = *matched;
        history = {{clock.elapsed(), model}};
    }
}

// A logout's end signal, or the display gone under the program: the record being written is
// finished and the board offered at the next start.
TEST_F(CrashAndRestore, AtALogoutTheRecordBeingWrittenIsFinishedAndTheBoardIsOfferedAgain) {
    Start();
    ASSERT_NO_FATAL_FAILURE(PasteLargeUntilItIsBeingWritten(session));
    ASSERT_NO_FATAL_FAILURE(LogOut(mainWindow));
    StopOwner();
    ExpectTheLargePictureOfferedAndRestored();
}

// The end signal used to close the question's box as a No, and the session went with it.
TEST_F(CrashAndRestore, AProgramEndedWhileItAsksAboutASessionKeepsItForTheNextStart) {
    Start();
    ASSERT_NO_FATAL_FAILURE(PasteLargeUntilItIsBeingWritten(session));
    ASSERT_NO_FATAL_FAILURE(LogOut(mainWindow));
    StopOwner();

    Start();
    const QString asked = Question();
    ASSERT_FALSE(asked.isEmpty()) << "no question about the session left behind";
    ASSERT_NO_FATAL_FAILURE(LogOut(asked));

    XvfbSession going;
    ASSERT_TRUE(going.Started()) << "Xvfb did not start";
    ASSERT_FALSE(going.StartProgram(home.path()).isEmpty()) << "no window titled Vistrel appeared";
    ASSERT_FALSE(Question(going).isEmpty()) << "no question on the display that goes";
    EXPECT_TRUE(going.EndServerUnderProgram(XvfbSession::ServerEnd::Asked, 10000))
        << "the program outlived its display";

    ExpectTheLargePictureOfferedAndRestored();
}

TEST_F(CrashAndRestore, WhenTheDisplayGoesTheRecordBeingWrittenIsFinishedAndTheBoardIsOffered) {
    DisplayGoesWhileTheLargePictureIsWritten(XvfbSession::ServerEnd::Asked);
}

TEST_F(CrashAndRestore, WhenTheXServerIsKilledTheRecordBeingWrittenIsFinishedAndTheBoardIsOffered) {
    DisplayGoesWhileTheLargePictureIsWritten(XvfbSession::ServerEnd::Killed);
}

/*
 * Drives the main window's save and leave commands and checks what they leave behind: the files in
 * a temporary folder, each Clip's unsaved flag, the messages shown and whether the program was
 * told to end. A test first fills Clips through the probe and queues the file names and answers
 * that the coming dialogs will give, then runs the command, so the queues must be filled before
 * it. In the Saving fixture a counter stands in for ending the program, which lets one window go
 * through many leave attempts. LeavingTheRun takes the counter away again and runs the real
 * message loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "platform/base/Error.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpReader.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/desktop/Application.h"
#include "support/BmpBuilder.h"
#include "support/ImageTools.h"
#include "support/MainWindowFixture.h"

namespace {

// Every pixel differs from its neighbours, at a size that is no multiple of the JPEG block.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One pixel to the right changes red by 7 and blue by 3, one pixel down changes green
            // by 13 and blue by 3, each wrapping at 256. Pixel (100, 66) is therefore red 188,
            // green 90, blue 242.
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) * 3 % 256));
        }
    }
    return image;
}

// The bitmap is handed over as 32-bit. Its plain colour is enough for tests that look at names,
// formats and flags rather than at pixels.
TBitmap Picture(QColor color) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(color);
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

// "jpeg", "bmp" or "other", by the file's first bytes.
std::string FormatOf(const QString& path) {
    // The name has no say here, so a JPEG stored as ClipA0.png is still reported as "jpeg". A file
    // shorter than the three-byte JPEG mark falls through to the later checks, and an empty one
    // gives "other".
    const QByteArray start = ReadWholeFile(path).left(3);
    if (start == QByteArray("\xFF\xD8\xFF")) {
        return "jpeg";
    }
    return start.startsWith("BM") ? "bmp" : "other";
}

// The message the platform gives for a file that cannot be written to `path`.
QString WriteErrorFor(const QString& path) {
    try {
        // The message comes from really attempting the write, so the tests need not spell out the
        // wording of the system. If the write succeeds, it leaves a one-byte file at `path` and
        // the result is empty, which is why the caller asserts that the message is not empty.
        WriteWholeFile(path, "x");
    } catch (const EPlatformError& error) {
        return error.Message();
    }
    return {};
}

class Saving : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(out.isValid());
        // The step holds a pointer to this fixture while the application object outlives it, so
        // TearDown has to take it out again.
        TApplication::Instance()->SetTerminateStep([this] { ++terminations; });
    }

    void TearDown() override {
        // Cleared before the base class takes the window down, so nothing that happens during that
        // can reach the counter.
        TApplication::Instance()->SetTerminateStep({});
        MainWindowFixture::TearDown();
    }

    // Clips 0, 3 and 4 hold pictures; 0 is saved already, 3 and 4 are not.
    void OccupyThree() {
        // The last argument is the unsaved flag. Tests that loop over a table call this again for
        // each row, which puts back the flags that the previous row's save cleared.
        Probe().Occupy(0, Picture(Qt::red), 0);
        Probe().Occupy(3, Picture(Qt::green), 1);
        Probe().Occupy(4, Picture(Qt::blue), 1);
    }

    QString Out(const QString& name) const { return out.filePath(name); }

    void EmptyOut() const {
        // Only plain files go; folders that a test made, and whatever is in them, stay.
        for (const QString& name : QDir(out.path()).entryList(QDir::Files)) {
            QFile::remove(out.filePath(name));
        }
    }

    // The files in the output folder with their formats, in name order.
    std::vector<std::pair<std::string, std::string>> Written(const QString& folder = {}) const {
        std::vector<std::pair<std::string, std::string>> files;
        const QDir dir(folder.isEmpty() ? out.path() : folder);
        // Folders are left out and not searched, so a folder named ClipA3.jpg does not count as a
        // written file. Sorting by name lets the result be compared directly with a literal list.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            files.emplace_back(name.toStdString(), FormatOf(dir.filePath(name)));
        }
        return files;
    }

    // The flags come back in the order asked for: right after OccupyThree, Flags({0, 3, 4}) is {0,
    // 1, 1}.
    std::vector<int> Flags(std::initializer_list<int> clips) {
        std::vector<int> flags;
        for (int i : clips) {
            flags.push_back(Probe().isDirtyFlag()[i]);
        }
        return flags;
    }

    QTemporaryDir out;
    int terminations = 0;
};

using Files = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(Saving, SaveAllNamesEachClipByItsIndexAndChoosesTheFormatByTheName) {
    // A folder with ".jpg" in its own name. ClipA.png typed inside it is expected to give JPEG
    // files that keep their .png names, while the same name typed in the plain output folder gives
    // no file.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("my.jpg files")));
    // An empty `files` list stands for a command that writes nothing and so must leave the flags
    // alone.
    const struct {
        const char* typed;
        const char* folder;
        Files files;
    } cases[] = {
        {"ClipA.jpg", "", {{"ClipA0.jpg", "jpeg"}, {"ClipA3.jpg", "jpeg"}, {"ClipA4.jpg", "jpeg"}}},
        {"ClipA.Jpg", "", {{"ClipA0.Jpg", "jpeg"}, {"ClipA3.Jpg", "jpeg"}, {"ClipA4.Jpg", "jpeg"}}},
        {"ClipA.bmp", "", {{"ClipA0.bmp", "bmp"}, {"ClipA3.bmp", "bmp"}, {"ClipA4.bmp", "bmp"}}},
        // The dialog's default extension.
        {"ClipA", "", {{"ClipA0.jpg", "jpeg"}, {"ClipA3.jpg", "jpeg"}, {"ClipA4.jpg", "jpeg"}}},
        // JPEG first, then BMP over the same files.
        {"ClipA.jpg.bmp",
         "",
         {{"ClipA.jpg0.bmp", "bmp"}, {"ClipA.jpg3.bmp", "bmp"}, {"ClipA.jpg4.bmp", "bmp"}}},
        {"ClipA.png",
         "my.jpg files",
         {{"ClipA0.png", "jpeg"}, {"ClipA3.png", "jpeg"}, {"ClipA4.png", "jpeg"}}},
        {"ClipA.png", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" in '") + c.folder + "'");
        const QString folder = Out(QString::fromUtf8(c.folder));
        // Rows share their folders, so files left by an earlier row would otherwise turn up in
        // this row's listing.
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            QFile::remove(QDir(folder).filePath(name));
        }
        OccupyThree();
        dialogs.saveNames.push_back(QDir(folder).filePath(QString::fromUtf8(c.typed)));
        Window().SaveAll1Click();

        EXPECT_EQ(Written(folder), c.files);
        // A successful command clears the flags of all three Clips. When nothing is written they
        // stay as OccupyThree set them, with Clip 0 saved and Clips 3 and 4 unsaved.
        const std::vector<int> expectedFlags =
            c.files.empty() ? std::vector<int>{0, 1, 1} : std::vector<int>{0, 0, 0};
        EXPECT_EQ(Flags({0, 3, 4}), expectedFlags);
    }
}

TEST_F(Saving, SaveAsWritesTheSelectedClipInTheFormatItsNameAsksFor) {
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("my.jpg files")));
    // `written` differs from `typed` where the command completes the name: "e" takes the default
    // extension and becomes e.jpg, and d.png becomes d.png.bmp, where Save All would write
    // nothing. The last row keeps its .bmp name but holds a JPEG, because of the folder it is in.
    const struct {
        const char* typed;
        const char* written;
        const char* format;
    } cases[] = {
        {"a.jpg", "a.jpg", "jpeg"}, {"b.JPG", "b.JPG", "jpeg"},
        {"c.bmp", "c.bmp", "bmp"},  {"d.png", "d.png.bmp", "bmp"},
        {"e", "e.jpg", "jpeg"},     {"my.jpg files/f.bmp", "my.jpg files/f.bmp", "jpeg"},
    };
    Probe().Select(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Filled anew for each row so that the flag is 1 before the command; otherwise the 0
        // expected afterwards would prove nothing.
        Probe().Occupy(3, Picture(Qt::green), 1);
        dialogs.saveNames.push_back(Out(QString::fromUtf8(c.typed)));
        Window().SaveAs1Click();

        const QString written = Out(QString::fromUtf8(c.written));
        ASSERT_TRUE(QFile::exists(written));
        EXPECT_EQ(FormatOf(written), c.format);
        EXPECT_EQ(Flags({3}), std::vector<int>{0});
        // The dialog offers the name last written the next time.
        EXPECT_EQ(Window().SavePictureDialog1.fileName, written);
    }
    // One dialog per row. This also guards the indexing below if fewer were opened.
    ASSERT_EQ(dialogs.saveRequests.size(), std::size(cases));
    // The second dialog was opened with the name the first row wrote, so the remembered name
    // reaches the request itself and not just the field checked in the loop.
    EXPECT_EQ(dialogs.saveRequests[1].fileName, Out(QStringLiteral("a.jpg")));
    EXPECT_EQ(dialogs.saveRequests[0].defaultExt, QStringLiteral("*.jpg"));
    EXPECT_EQ(dialogs.saveRequests[0].filter,
              QStringLiteral("All (*.jpg;*.bmp)|*.jpg;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
                             "Bitmaps (*.bmp)|*.bmp"));
}

TEST_F(Saving, SaveAsRefusesAnExistingFileUnderTheNameItWouldWrite) {
    // No file named photo.png exists, only photo.png.bmp, so the second refusal can come only from
    // a check made on the completed name.
    for (const char* existing : {"photo.jpg", "photo.png.bmp"}) {
        const QString path = Out(QString::fromUtf8(existing));
        WriteWholeFile(path, "former");
    }
    Probe().Select(3);
    Probe().Occupy(3, Picture(Qt::green), 1);
    for (const char* typed : {"photo.jpg", "photo.png"}) {
        SCOPED_TRACE(typed);
        dialogs.messages.clear();
        dialogs.saveNames.push_back(Out(QString::fromUtf8(typed)));
        Window().SaveAs1Click();

        ASSERT_EQ(dialogs.Texts(), std::vector<QString>{QStringLiteral("File Exists.  Sorry")});
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Vistrel"));
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::None);
    }
    // The old contents and the flag still at 1 show that neither attempt wrote anything or took
    // the Clip for saved.
    EXPECT_EQ(ReadWholeFile(Out("photo.jpg")), "former");
    EXPECT_EQ(ReadWholeFile(Out("photo.png.bmp")), "former");
    EXPECT_EQ(Flags({3}), std::vector<int>{1});
}

TEST_F(Saving, NothingToSaveOrACancelledDialogDoesNothing) {
    // Every Clip empty: no dialog (an unscripted one would fail the test), items disabled.
    QTest::mouseClick(Window().bSave, Qt::LeftButton);
    Window().cbSaveAll->setChecked(false);
    QTest::mouseClick(Window().bSave, Qt::LeftButton);
    Window().File1Click();
    EXPECT_FALSE(Window().SaveAs1->isEnabled());
    EXPECT_FALSE(Window().SaveAll1->isEnabled());
    EXPECT_TRUE(Window().Exit1->isEnabled());

    // Another Clip occupied: both enabled, but Save As on the empty selected Clip asks nothing.
    Probe().Occupy(5, Picture(Qt::red), 1);
    Window().File1Click();
    EXPECT_TRUE(Window().SaveAs1->isEnabled());
    EXPECT_TRUE(Window().SaveAll1->isEnabled());
    Window().SaveAs1Click();
    EXPECT_TRUE(dialogs.saveRequests.empty());

    // An empty entry is a cancelled dialog, one for each of the two commands. The two requests
    // counted below show that both dialogs did open, so the missing files are due to the
    // cancelling.
    dialogs.saveNames = {std::nullopt, std::nullopt};
    Window().SaveAll1Click();
    Probe().Select(5);
    Window().SaveAs1Click();
    EXPECT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(Flags({5}), std::vector<int>{1});
}

TEST_F(Saving, TheSaveButtonRunsSaveAllOrSaveAsByTheCheckBox) {
    OccupyThree();
    Probe().Select(4);
    // The names are used in order: the first click saves all, the second only Clip 4. Save All
    // puts each index into its name, giving all0.bmp, all3.bmp and all4.bmp, while Save As uses
    // one.bmp as it stands. Clip 4 is already saved by then and is still written again.
    dialogs.saveNames = {Out("all.bmp"), Out("one.bmp")};
    QTest::mouseClick(Window().bSave, Qt::LeftButton);
    Window().cbSaveAll->setChecked(false);
    QTest::mouseClick(Window().bSave, Qt::LeftButton);
    EXPECT_EQ(
        Written(),
        (Files{{"all0.bmp", "bmp"}, {"all3.bmp", "bmp"}, {"all4.bmp", "bmp"}, {"one.bmp", "bmp"}}));
}

TEST_F(Saving, AFailedWriteShowsThePlatformsMessageAndKeepsTheFlagsFromThatClipOn) {
    // A folder in place of Clip 3's file stops the command there.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("ClipA3.jpg")));
    // Flags are listed for Clips 0, 3 and 4. With the folder missing, the first file already fails
    // and all three stay unsaved. In the second row ClipA0.jpg is written and clears Clip 0, then
    // Clip 3 fails and Clip 4 is not tried, giving {0, 1, 1}.
    const struct {
        const char* name;
        const char* typed;
        const char* failing;
        std::vector<int> flags;
    } cases[] = {
        {"folder missing", "missing/ClipA.jpg", "missing/ClipA0.jpg", {1, 1, 1}},
        {"Clip 3's file cannot be written", "ClipA.jpg", "ClipA3.jpg", {0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OccupyThree();
        // OccupyThree leaves Clip 0 saved. Marking it unsaved is what lets the two rows differ: it
        // stays 1 if its file failed and turns 0 if it was written.
        Probe().SetDirty(0, 1);
        dialogs.messages.clear();
        dialogs.saveNames.push_back(Out(QString::fromUtf8(c.typed)));
        QTest::mouseClick(Window().bSave, Qt::LeftButton);

        const QString message = WriteErrorFor(Out(QString::fromUtf8(c.failing)));
        ASSERT_FALSE(message.isEmpty());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, message + ".");
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
        EXPECT_EQ(Flags({0, 3, 4}), c.flags);
    }

    // Leaving with Yes runs into the same error: the window stays open with its Clips.
    dialogs.messages.clear();
    // Clips 3 and 4 are still unsaved from the last row, so closing asks first. The two messages
    // are that question and then the write error.
    dialogs.answers.push_back(Dialogs::Answer::Yes);
    dialogs.saveNames.push_back(Out("ClipA.jpg"));
    Window().close();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(Flags({0, 3, 4}), (std::vector<int>{0, 1, 1}));
}

TEST_F(Saving, LeavingAsksToSaveUnsavedClipsAndEndsOnlyWhenNothingWouldBeLost) {
    enum class Way { CloseWindow, ExitButton, FileExit };
    // An unset `answer` means that no question may appear. `saveName` matters only after a Yes,
    // where an unset one is a cancelled save dialog; such a row must not end the program, as the
    // Clips would be lost.
    const struct {
        const char* name;
        Way way;
        bool unsaved;
        std::optional<Dialogs::Answer> answer;
        std::optional<QString> saveName;
        bool ends;
        size_t filesWritten;
    } cases[] = {
        {"close, all saved", Way::CloseWindow, false, {}, {}, true, 0},
        {"close, Yes", Way::CloseWindow, true, Dialogs::Answer::Yes, "ClipA.jpg", true, 3},
        {"close, Yes, dialog cancelled", Way::CloseWindow, true, Dialogs::Answer::Yes, std::nullopt,
         false, 0},
        {"close, Yes, a name of neither format", Way::CloseWindow, true, Dialogs::Answer::Yes,
         "ClipA.png", false, 0},
        {"close, No", Way::CloseWindow, true, Dialogs::Answer::No, {}, true, 0},
        {"close, Cancel", Way::CloseWindow, true, Dialogs::Answer::Cancel, {}, false, 0},
        {"Exit, all saved", Way::ExitButton, false, {}, {}, true, 0},
        {"Exit, Yes", Way::ExitButton, true, Dialogs::Answer::Yes, "ClipA.bmp", true, 3},
        {"Exit, Yes, dialog cancelled", Way::ExitButton, true, Dialogs::Answer::Yes, std::nullopt,
         false, 0},
        {"Exit, No", Way::ExitButton, true, Dialogs::Answer::No, {}, true, 0},
        {"Exit, Cancel", Way::ExitButton, true, Dialogs::Answer::Cancel, {}, false, 0},
        {"Exit, unanswered", Way::ExitButton, true, Dialogs::Answer::None, {}, false, 0},
        {"File > Exit, unsaved", Way::FileExit, true, {}, {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyOut();
        OccupyThree();
        if (!c.unsaved) {
            Probe().SetDirty(3, 0);
            Probe().SetDirty(4, 0);
        }
        dialogs.messages.clear();
        terminations = 0;
        if (c.answer) {
            dialogs.answers.push_back(*c.answer);
        }
        // Only a Yes leads to a save dialog. A name queued for another answer would stay in the
        // queue and be taken by a later row.
        if (c.answer == Dialogs::Answer::Yes) {
            dialogs.saveNames.push_back(c.saveName ? std::optional(Out(*c.saveName))
                                                   : std::nullopt);
        }
        // An earlier row may have closed the window, which only hid it. It has to be on screen
        // again before the mouse clicks below can reach its buttons.
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));

        switch (c.way) {
            case Way::CloseWindow:
                Window().close();
                // Only closing hides the window. The two Exit ways go through the terminate step,
                // so they are judged by the count below.
                EXPECT_EQ(Window().isVisible(), !c.ends);
                break;
            case Way::ExitButton:
                QTest::mouseClick(Window().bExit, Qt::LeftButton);
                break;
            case Way::FileExit:
                Window().Exit1->trigger();
                break;
        }

        EXPECT_EQ(terminations, c.ends ? 1 : 0);
        if (c.answer) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            const Dialogs::Message& question = dialogs.messages[0];
            EXPECT_EQ(question.text, QStringLiteral("Save the Image(s)?"));
            EXPECT_EQ(question.buttons, Dialogs::Buttons::YesNoCancel);
            EXPECT_EQ(question.icon, Dialogs::Icon::Question);
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
        }
        EXPECT_EQ(Written().size(), c.filesWritten);
    }
}

TEST_F(Saving, EnterOrSpaceOnAFocusedButtonPressesIt) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        terminations = 0;
        // The focus the window starts with.
        ASSERT_EQ(QApplication::focusWidget(), Window().bExit);
        // No Clip is unsaved, so the Exit button asks nothing, and since the step only counts, the
        // window and its focus remain for the next key.
        PressKey(key);
        EXPECT_EQ(terminations, 1);
    }
    Window().bAdd->setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Probe().ClipCt(), 24);
}

// The real end of the run, through the real message loop: the program's own Terminate.
class LeavingTheRun : public Saving {
  protected:
    void SetUp() override {
        Saving::SetUp();
        // Has to follow the base SetUp, which installs the counter; with the counter in place the
        // loop would not be ended by the program.
        TApplication::Instance()->SetTerminateStep({});
    }

    // Runs the message loop with `action` as its first event; true when the program ended the
    // loop itself, false when it was still running once the action was done.
    static bool EndsTheRun(const std::function<void()>& action) {
        // Any value but 0 would do, since 0 is what the loop returns when the program ends it.
        constexpr int kStillRunning = 7;
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        QObject::connect(&stillRunning, &QTimer::timeout,
                         [] { QCoreApplication::exit(kStillRunning); });
        // Run from a zero timer so that the action starts inside the loop: Qt ignores a request to
        // quit made before exec.
        QTimer::singleShot(0, &stillRunning, [&] {
            action();
            // Started only after the action returns, so time spent in the action does not count
            // against the 100 ms. If the program has already ended the loop, the timer is
            // destroyed with this function and cannot stop a later run.
            stillRunning.start(100);
        });
        return QCoreApplication::exec() == 0;
    }
};

TEST_F(LeavingTheRun, ExitAsksOnceAndFileExitNeverAsks) {
    const struct {
        const char* name;
        std::optional<Dialogs::Answer> answer;
        bool byMenu;
        bool ends;
        size_t filesWritten;
    } cases[] = {
        {"Exit, Yes", Dialogs::Answer::Yes, false, true, 3},
        {"Exit, No", Dialogs::Answer::No, false, true, 0},
        {"Exit, Cancel", Dialogs::Answer::Cancel, false, false, 0},
        {"File > Exit", std::nullopt, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyOut();
        OccupyThree();
        dialogs.messages.clear();
        if (c.answer) {
            dialogs.answers.push_back(*c.answer);
        }
        if (c.answer == Dialogs::Answer::Yes) {
            dialogs.saveNames.push_back(Out(QStringLiteral("ClipA.jpg")));
        }

        EXPECT_EQ(EndsTheRun([&] {
                      if (c.byMenu) {
                          Window().Exit1->trigger();
                      } else {
                          QTest::mouseClick(Window().bExit, Qt::LeftButton);
                      }
                  }),
                  c.ends);

        EXPECT_EQ(dialogs.Texts(), c.answer
                                       ? std::vector<QString>{QStringLiteral("Save the Image(s)?")}
                                       : std::vector<QString>{});
        // Ending stops the loop without closing the window; its destruction comes after.
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(Written().size(), c.filesWritten);
    }
}

TEST_F(Saving, AnUnsavedEmptyClipHasNothingToLoseWhenLeavingAfterYes) {
    // The flag alone brings up the question, although the Clip holds no picture. After Yes there
    // is nothing to write, so no save dialog opens and leaving goes ahead, unlike a Yes whose
    // dialog is cancelled.
    Probe().SetDirty(2, 1);
    dialogs.answers.push_back(Dialogs::Answer::Yes);
    QTest::mouseClick(Window().bExit, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts(), std::vector<QString>{QStringLiteral("Save the Image(s)?")});
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(terminations, 1);
}

TEST_F(Saving, AJpegClipIsTheFileCjpegMakesOfItsPixels) {
    if (!HaveJpegTools()) {
        GTEST_SKIP() << "cjpeg and djpeg (libjpeg-turbo-progs) are not installed";
    }
    const QImage pixels = Gradient(101, 67);
    QGuiApplication::clipboard()->setImage(pixels);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    // Confirms that the paste went to Clip 1, which is where the 1 in ClipA1.jpg below comes from.
    ASSERT_EQ(Probe().bmp(1).Width(), 101);

    dialogs.saveNames = {Out("ClipA.jpg"), Out("one.jpg")};
    Window().SaveAll1Click();
    Window().SaveAs1Click();
    const QByteArray expected = Cjpeg(pixels);
    ASSERT_FALSE(expected.isEmpty());
    // Both commands are compared byte for byte with the tool's output, so a change in the
    // encoder's settings shows here even if the picture looks the same.
    EXPECT_TRUE(ReadWholeFile(Out("ClipA1.jpg")) == expected);
    EXPECT_TRUE(ReadWholeFile(Out("one.jpg")) == expected);
}

TEST_F(Saving, ABmpClipKeepsTheDepthItCameWith) {
    TBmpFields paletted;
    paletted.width = 3;
    paletted.height = 2;
    paletted.bitCount = 8;
    paletted.palette = {qRgb(10, 20, 30), qRgb(200, 100, 50)};
    paletted.colorsUsed = 2;
    // BMP rows are padded to a multiple of four bytes, so each row of three one-byte pixels takes
    // four.
    paletted.pixels = Hex("000100 00  010001 00");
    // Copied before the changes, so both files share their size and palette and differ only in how
    // the pixels are stored.
    TBmpFields rle = paletted;
    rle.compression = 1;
    rle.pixels = Hex("0200 0101 0000  0301 0000 0001");

    TBitmap jpeg = DecodeJpeg(EncodeJpeg(Picture(Qt::red)));
    // `sameFile` is filled only for the run-length row: that Clip must be written back exactly as
    // it came, compression included. The other rows are compared by depth, palette and pixels.
    const struct {
        const char* name;
        TBitmap clip;
        int bitCount;
        QByteArray sameFile;
    } cases[] = {
        {"from a JPEG", jpeg, 24, {}},
        {"8-bit with a palette", ReadBmp(BuildBmp(paletted)), 8, {}},
        {"run-length encoded", ReadBmp(BuildBmp(rle)), 8, BuildBmp(rle)},
    };
    Probe().Select(0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe().Occupy(0, c.clip, 1);
        // Each row needs a name of its own, because Save As refuses a file that already exists.
        const QString path = Out(QStringLiteral("clip%1.bmp").arg(n++));
        dialogs.saveNames.push_back(path);
        Window().SaveAs1Click();

        const QByteArray file = ReadWholeFile(path);
        // 54 bytes are the 14-byte file header and the 40-byte info header. The depth is stored at
        // offset 28, so the size is checked before that byte is read.
        ASSERT_GE(file.size(), 54);
        EXPECT_EQ(static_cast<int>(file[28]), c.bitCount);
        const TBitmap back = ReadBmp(file);
        EXPECT_EQ(back.Image().colorTable(), c.clip.Image().colorTable());
        // BMP storage loses nothing, so not even a difference of one in a channel is accepted.
        EXPECT_EQ(MaxChannelDifference(back.Image(), c.clip.Image()), 0);
        if (!c.sameFile.isEmpty()) {
            EXPECT_EQ(file, c.sameFile);
        }
    }

    // A pasted Clip holds the screen's depth: 32 bits.
    QGuiApplication::clipboard()->setImage(Gradient(5, 4));
    Probe().Select(1);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    dialogs.saveNames.push_back(Out("pasted.bmp"));
    Window().SaveAs1Click();
    const QByteArray pasted = ReadWholeFile(Out("pasted.bmp"));
    ASSERT_GE(pasted.size(), 54);
    EXPECT_EQ(static_cast<int>(pasted[28]), 32);
    EXPECT_EQ(MaxChannelDifference(ReadBmp(pasted).Image(), Gradient(5, 4)), 0);
}

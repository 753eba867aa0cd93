// Disks that refuse a write: every one gives the error box, replaces no file that was there
// with a part of one, and leaves the unsaved flags of the Clips not written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <map>

#include "platform/base/FileIO.h"
#include "support/MainWindowFixture.h"
#include "support/ScratchMount.h"

namespace {

constexpr qint64 kSmallDisk = 64 * 1024;

TBitmap Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

// Every file of a folder with its bytes, hidden ones included (a temporary file left behind
// would show there).
std::map<QString, QByteArray> FilesIn(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        files[name] = ReadWholeFile(dir.filePath(name));
    }
    return files;
}

class FailingDisks : public MainWindowFixture {
  protected:
    // Clips 0, 3 and 4 hold unsaved pictures; Clip 3's is too large for the small disk.
    void OccupyThree() {
        Probe().Occupy(0, Picture(10, 10), 1);
        Probe().Occupy(3, Picture(200, 200), 1);
        Probe().Occupy(4, Picture(12, 10), 1);
    }

    std::vector<int> Flags() {
        const std::vector<int>& flags = Probe().isDirtyFlag();
        return {flags[0], flags[3], flags[4]};
    }

    // Runs Save All (or Save As on the selected Clip) to `name` through the "Save Clips" button;
    // the error boxes it showed.
    std::vector<QString> Save(const QString& name, bool all = true, int selected = 3) {
        Window().cbSaveAll->setChecked(all);
        Probe().Select(selected);
        dialogs.messages.clear();
        dialogs.saveNames.push_back(name);
        QTest::mouseClick(Window().bSave, Qt::LeftButton);
        std::vector<QString> errors;
        for (const Dialogs::Message& message : dialogs.messages) {
            if (message.icon == Dialogs::Icon::Error) {
                errors.push_back(message.text);
            }
        }
        return errors;
    }
};

TEST_F(FailingDisks, AReadOnlyFolderRefusesBothSavesAndKeepsFilesAndFlags) {
    ScratchMount disk(kSmallDisk);
    if (!disk.IsMounted()) {
        GTEST_SKIP() << disk.Reason().toStdString();
    }
    WriteWholeFile(disk.FilePath("ClipA0.bmp"), "former");
    if (!disk.MakeReadOnly()) {
        GTEST_SKIP() << disk.Reason().toStdString();
    }
    OccupyThree();
    for (const auto& [name, all] : {std::pair{"ClipA.bmp", true}, std::pair{"one.jpg", false}}) {
        SCOPED_TRACE(name);
        const std::vector<QString> errors = Save(disk.FilePath(name), all);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(disk.Path())) << errors[0].toStdString();
        EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(FilesIn(disk.Path()), (std::map<QString, QByteArray>{{"ClipA0.bmp", "former"}}));
    }
}

TEST_F(FailingDisks, AFullDiskStopsAtTheClipThatDoesNotFitAndKeepsTheFormerFiles) {
    ScratchMount disk(kSmallDisk);
    if (!disk.IsMounted()) {
        GTEST_SKIP() << disk.Reason().toStdString();
    }
    WriteWholeFile(disk.FilePath("ClipA3.bmp"), "former");
    OccupyThree();

    ASSERT_EQ(Save(disk.FilePath("ClipA.bmp")).size(), 1u);
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 1}));
    const std::map<QString, QByteArray> written = FilesIn(disk.Path());
    ASSERT_EQ(written.size(), 2u) << "no other file, no temporary one left behind";
    EXPECT_EQ(written.at("ClipA3.bmp"), "former");
    EXPECT_TRUE(written.at("ClipA0.bmp").startsWith("BM"));

    // With no room at all even the smallest file fails, also one that would replace a file.
    disk.Fill();
    ASSERT_EQ(Save(disk.FilePath("ClipA.bmp")).size(), 1u);
    ASSERT_EQ(Save(disk.FilePath("small.bmp"), false, 4).size(), 1u);
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 1}));
    std::map<QString, QByteArray> after = FilesIn(disk.Path());
    after.erase("filler");
    EXPECT_EQ(after, written);
}

TEST_F(FailingDisks, AFolderRemovedWhileTheSaveDialogIsOpenGivesTheErrorAndWritesNothing) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString folder = parent.filePath("pictures");
    ASSERT_TRUE(QDir().mkdir(folder));
    dialogs.whileSaveDialogOpen = [&folder] { QDir(folder).removeRecursively(); };
    OccupyThree();
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "Save All" : "Save As");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(Save(folder + "/ClipA.jpg", all).size(), 1u);
        EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1}));
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the folder was not made again";
    }
}

// The settings file is written as the window is destroyed, into a Documents folder on the
// small disk.
class FailingSettingsDisk : public MainWindowFixture {
  protected:
    bool CreatesWindowInSetUp() const override { return false; }
};

TEST_F(FailingSettingsDisk, AFullOrReadOnlyDocumentsFolderShowsTheErrorAndKeepsTheFile) {
    const QByteArray former = "[Options]\r\ncbTrim=0\r\n";
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        ScratchMount disk(kSmallDisk);
        if (!disk.IsMounted()) {
            GTEST_SKIP() << disk.Reason().toStdString();
        }
        const QString documents = HomePath() + "/Documents";
        QFile::remove(documents);
        ASSERT_TRUE(QFile::link(disk.Path(), documents));
        WriteWholeFile(documents + "/Vistrel.ini", former);
        CreateWindow();
        EXPECT_FALSE(Window().cbTrim->isChecked());
        Window().cbConf->setChecked(false);
        if (readOnly) {
            ASSERT_TRUE(disk.MakeReadOnly()) << disk.Reason().toStdString();
        } else {
            disk.Fill();
        }
        dialogs.messages.clear();
        DestroyWindow();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Unable to write to " + documents + "/Vistrel.ini.");
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
        std::map<QString, QByteArray> files = FilesIn(disk.Path());
        files.erase("filler");
        EXPECT_EQ(files, (std::map<QString, QByteArray>{{"Vistrel.ini", former}}));
    }
}

}  // namespace

/*
 * Runs the window against settings files prepared on disk and checks both what it reads at start
 * and what it writes when it closes. The order matters in each test: the file is written first,
 * then the window is created, and the file is read back only after the window is destroyed.
 * Between these steps the tests look at the controls and at the recorded message boxes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "controls/ColrBtn.h"
#include "settings/TempProfile.h"
#include "support/MainWindowFixture.h"

namespace {

class MainWindowSettings : public MainWindowFixture {
  protected:
    // The window reads its settings as it starts, so each test creates it itself, after the file
    // is in place.
    bool CreatesWindowInSetUp() const override { return false; }

    QString IniPath() const { return HomePath() + "/Documents/Vistrel.ini"; }

    void WriteIni(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(HomePath() + "/Documents"));
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that cannot be opened reads as empty, so a settings file that was not written shows
    // up as a failed comparison.
    QByteArray ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(MainWindowSettings, FirstRunWritesTheDefaultsIntoANewDocumentsFolder) {
    CreateWindow();
    DestroyWindow();
    EXPECT_EQ(ReadIni(),
              "[Options]\r\ncbShowFull=1\r\ncbConf=1\r\ncbSaveAll=1\r\nrb6=1\r\nrb12=0\r\n"
              "rb18=0\r\ncbTrim=1\r\ncbArrowOpt=1\r\ncbRollOver=1\r\nOutline Color=clBlack\r\n"
              "Background Color=clBlack\r\n");
}

TEST_F(MainWindowSettings, StoredOptionsComeBackAtTheNextStart) {
    // Only three entries are given. Storing rb18=1 without an entry for rb6 must still clear rb6,
    // whose default is checked.
    WriteIni("[Options]\r\ncbTrim=0\r\nrb18=1\r\nOutline Color=clRed\r\n");
    CreateWindow();
    EXPECT_FALSE(Window().cbTrim->isChecked());
    EXPECT_TRUE(Window().rb18->isChecked());
    EXPECT_FALSE(Window().rb6->isChecked());
    EXPECT_EQ(Window().bOut->Color(), RGBToColor(255, 0, 0));
    // Changed while the window is open, so the cbConf=0 found below can only come from the write
    // at closing, not from the prepared file.
    Window().cbConf->setChecked(false);
    DestroyWindow();
    const QByteArray written = ReadIni();
    EXPECT_TRUE(written.contains("cbConf=0\r\n"));
    EXPECT_TRUE(written.contains("cbTrim=0\r\n"));
    EXPECT_TRUE(written.contains("Outline Color=clRed\r\n"));
}

TEST_F(MainWindowSettings, UnreadableColourShowsTheErrorAndTheWindowStillOpens) {
    WriteIni("[Options]\r\ncbSaveAll=0\r\nOutline Color=blue\r\n");
    CreateWindow();
    // Stops the test when there is no message, as the next lines index the first one.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("''blue'' is not a valid integer value."));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(Window().isVisible());
    // The bad colour must not cost the other entries: cbSaveAll=0 still applies, and only the
    // colour falls back to its default.
    EXPECT_FALSE(Window().cbSaveAll->isChecked());
    EXPECT_EQ(Window().bOut->Color(), clBlack);
}

TEST_F(MainWindowSettings, GarbageReadsAsTheDefaultsWithoutABox) {
    QByteArray binary(64 * 1024, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(12);
    for (char& byte : binary) {
        byte = static_cast<char>(random.bounded(256));
    }
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"binary bytes", binary},
        {"a value of 1 MiB", "[Options]\r\ncbTrim=" + QByteArray(1 << 20, '0') + "x\r\n"},
        {"NULs inside the names", Raw("[Opt\0ions]\r\ncbTr\0im=0\r\n[Options\0]\r\nrb18=1")},
        {"invalid UTF-8",
         "[Options]\r\ncbTrim=\xC3\x28\r\nrb12=\xFF\xFE\xFD\r\ncbConf=0\xE2\x82\r\n"},
        {"UTF-16 text",
         Raw("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0s\0]\0\r\0\n\0r\0b\0\x31\0\x38\0=\0\x31\0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.file);
        CreateWindow();
        EXPECT_TRUE(dialogs.messages.empty());
        const TfKestova& w = Window();
        const std::vector<const QAbstractButton*> options{
            w.cbShowFull, w.cbConf, w.cbSaveAll, w.cbTrim, w.cbArrowOpt, w.cbRollOver, w.rb6};
        for (const QAbstractButton* option : options) {
            // Checking rb6 covers the radio group: had the rb18=1 in the NUL or UTF-16 case been
            // taken, rb6 would have lost its check.
            EXPECT_TRUE(option->isChecked()) << option->text().toStdString();
        }
        EXPECT_EQ(Window().bOut->Color(), clBlack);
        EXPECT_EQ(Window().bBkg->Color(), clBlack);
        // The window has to be gone before the next case writes its file, and the messages are
        // cleared so that one case cannot fail the next.
        DestroyWindow();
        dialogs.messages.clear();
    }
}

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "controls/ColrBtn.h"
#include "support/MainWindowFixture.h"

namespace {

class MainWindowSettings : public MainWindowFixture {
  protected:
    bool CreatesWindowInSetUp() const override { return false; }

    QString IniPath() const { return HomePath() + "/Documents/Vistrel.ini"; }

    void WriteIni(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(HomePath() + "/Documents"));
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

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
    WriteIni("[Options]\r\ncbTrim=0\r\nrb18=1\r\nOutline Color=clRed\r\n");
    CreateWindow();
    EXPECT_FALSE(Window().cbTrim->isChecked());
    EXPECT_TRUE(Window().rb18->isChecked());
    EXPECT_FALSE(Window().rb6->isChecked());
    EXPECT_EQ(Window().bOut->Color(), RGBToColor(255, 0, 0));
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
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("''blue'' is not a valid integer value."));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().cbSaveAll->isChecked());
    EXPECT_EQ(Window().bOut->Color(), clBlack);
}

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "support/MainWindowFixture.h"

namespace {

class BusyCursor : public MainWindowFixture {};

}  // namespace

// A command that fails part-way must not leave the busy cursor over a window that is idle again.
TEST_F(BusyCursor, IsGoneAfterLongCommandsThatEndInAnError) {
    auto* damaged = new QMimeData;
    damaged->setData(QStringLiteral("image/png"), QByteArray("\x89PNG damaged"));
    QGuiApplication::clipboard()->setMimeData(damaged);
    PressKey(Qt::Key_V, Qt::ControlModifier);

    TBitmap picture;
    picture.SetBlank(40, 30);
    Probe().Occupy(0, picture, 1);
    const QTemporaryDir out;
    dialogs.saveNames.push_back(out.filePath(QStringLiteral("missing/Clip.jpg")));
    Window().cbSaveAll->setChecked(true);
    QTest::mouseClick(Window().bSave, Qt::LeftButton);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

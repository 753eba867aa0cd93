/*
 * Drives the real main window with clicks, key presses and clipboard pastes, then reads back
 * through Qt's accessibility interfaces what assistive software would be told. Thumbnail names are
 * read again after each command, so a name that lags behind its Clip fails the test. Colour
 * buttons are checked for a name, their caption, and a description, their current colour.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "controls/ColrBtn.h"
#include "platform/widgets/Image.h"
#include "support/MainWindowFixture.h"

namespace {

// Gives a null string both when Qt has no interface for the object and when the interface has no
// text, so a check for a non-empty name fails in either case. Qt owns the interface, so it is not
// deleted here.
QString AccessibleText(QObject* object, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(kind) : QString();
}

class Accessibility : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Window().cbRollOver->setChecked(false);
    }

    // Pastes by way of the clipboard and Ctrl+V, which acts on the selected Clip. The Clip stays
    // selected afterwards, and the Delete presses that follow in a test rely on that.
    void PasteInto(int index, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QGuiApplication::clipboard()->setImage(image);
        Probe().Select(index);
        PressKey(Qt::Key_V, Qt::ControlModifier);
    }

    QString ClipName(int index) { return AccessibleText(Probe().IM(index), QAccessible::Name); }
};

}  // namespace

TEST_F(Accessibility, EveryControlOfTheMainWindowHasAName) {
    // findChildren searches the whole tree, so controls nested in panels are covered too.
    for (QWidget* widget : Window().findChildren<QWidget*>()) {
        // Qt's own scroll area parts and the painted frames, which take no input, are no
        // controls of ours.
        const bool control = widget->isVisible() && widget->window() == &Window() &&
                             !widget->objectName().startsWith(QStringLiteral("qt_")) &&
                             !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
        if (control) {
            EXPECT_FALSE(AccessibleText(widget, QAccessible::Name).isEmpty())
                << widget->metaObject()->className() << " at " << widget->x() << ", " << widget->y()
                << " has no accessible name";
        }
    }
}

TEST_F(Accessibility, ThumbnailNamesFollowTheirClipThroughTheCommands) {
    EXPECT_EQ(ClipName(0), QStringLiteral("Clip 0, empty"));
    EXPECT_EQ(ClipName(17), QStringLiteral("Clip 17, empty"));

    PasteInto(3, {640, 480});
    EXPECT_EQ(ClipName(3), QStringLiteral("Clip 3, 640 x 480"));

    // Consolidating moves the only image from Clip 3 to Clip 0, so two names have to change at
    // once.
    Window().bCons->click();
    EXPECT_EQ(ClipName(0), QStringLiteral("Clip 0, 640 x 480"));
    EXPECT_EQ(ClipName(3), QStringLiteral("Clip 3, empty"));

    Probe().Select(0);
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(ClipName(0), QStringLiteral("Clip 0, empty"));
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ClipName(0), QStringLiteral("Clip 0, 640 x 480"));

    // The old count is the index of the first added Clip: with 18 Clips, the new one to look at is
    // Clip 18.
    const int before = Probe().ClipCt();
    Window().bAdd->click();
    EXPECT_EQ(ClipName(before), QStringLiteral("Clip %1, empty").arg(before));
}

TEST_F(Accessibility, AnEmptyClipStaysEmptyWhateverItsThumbnailShows) {
    // A white empty colour leaves a white picture in the emptied thumbnail; the Clip is empty.
    Window().bBkg->SetColor(clWhite);
    PasteInto(5, {139, 139});
    PressKey(Qt::Key_Delete);
    EXPECT_EQ(ClipName(5), QStringLiteral("Clip 5, empty"));
}

TEST_F(Accessibility, ColourButtonsTellTheirCaptionAndColour) {
    TColrBtn& outline = *Window().bOut;
    EXPECT_EQ(AccessibleText(&outline, QAccessible::Name), QStringLiteral("OutLine"));
    EXPECT_EQ(AccessibleText(&outline, QAccessible::Description),
              QStringLiteral("Colour: red 0, green 0, blue 0"));

    outline.SetColor(RGBToColor(255, 128, 0));
    EXPECT_EQ(AccessibleText(&outline, QAccessible::Description),
              QStringLiteral("Colour: red 255, green 128, blue 0"));

    // A colour picked in the dialog is told as well.
    dialogs.colors = {RGBToColor(10, 20, 30)};
    // The queued colour has to be in place before this click, because the click opens the dialog
    // that takes it.
    QTest::mouseClick(Window().bBkg, Qt::LeftButton);
    EXPECT_EQ(AccessibleText(Window().bBkg, QAccessible::Name), QStringLiteral("Empty Clip"));
    EXPECT_EQ(AccessibleText(Window().bBkg, QAccessible::Description),
              QStringLiteral("Colour: red 10, green 20, blue 30"));
}

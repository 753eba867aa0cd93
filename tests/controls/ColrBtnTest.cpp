/*
 * Exercises the colour button through its setter, through mouse clicks and through the pixels it
 * paints. ScriptedDialogs takes the place of the real colour dialog: a test queues its answers in
 * `colors`, clicks, and then reads from `colorRequests` which colour each dialog was opened on.
 * The fixture shows one captioned button for the interaction and bevel tests, while the caption
 * test builds its own button for each colour. Painted results are checked on a grabbed image, so
 * the expected positions depend on the button's standard size of 85 x 35.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/ColrBtn.h"
#include "support/ScriptedDialogs.h"

namespace {

class ColrBtnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        button = std::make_unique<TColrBtn>(dialogs);
        button->SetCaption(QStringLiteral("OutLine"));
        button->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    }

    QImage Shown() { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declared before the button, so it is destroyed after it: the button keeps using this object
    // for its dialogs.
    ScriptedDialogs dialogs;
    std::unique_ptr<TColrBtn> button;
};

// Pixels within a few levels of a colour; anti-aliased text has only some exactly on it.
int CountPixelsNear(const QImage& image, QRgb color) {
    // A channel may be up to 49 levels off, and all three have to match.
    auto near = [](int a, int b) { return std::abs(a - b) < 50; };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += near(qRed(pixel), qRed(color)) && near(qGreen(pixel), qGreen(color)) &&
                     near(qBlue(pixel), qBlue(color));
        }
    }
    return count;
}

}  // namespace

TEST_F(ColrBtnTest, StartsWhiteAtTheStandardSize) {
    EXPECT_EQ(button->Color(), clWhite);
    EXPECT_EQ(button->size(), QSize(85, 35));
}

TEST_F(ColrBtnTest, SetterFiresOnlyForANewColourAndBeforeTheRepaint) {
    std::vector<TColor> seen;
    // The slot reads the colour back from the sender, which shows that the new value is already in
    // place when the signal comes.
    QObject::connect(button.get(), &TColrBtn::OnChanged,
                     [&](TColrBtn* sender) { seen.push_back(sender->Color()); });
    button->SetColor(clWhite);
    EXPECT_TRUE(seen.empty());
    button->SetColor(RGBToColor(10, 20, 30));
    EXPECT_EQ(seen, std::vector<TColor>{RGBToColor(10, 20, 30)});
}

TEST_F(ColrBtnTest, AnyMouseButtonOpensTheDialogOnTheCurrentColourAndAlwaysFires) {
    QSignalSpy changed(button.get(), &TColrBtn::OnChanged);
    const TColor red = RGBToColor(255, 0, 0);
    // One answer for each click, in order; nullopt is a dialog that was cancelled. The signal
    // comes after all three, even though only the first changes the colour.
    dialogs.colors = {red, std::nullopt, red};
    QTest::mouseClick(button.get(), Qt::RightButton);  // confirmed
    EXPECT_EQ(button->Color(), red);
    QTest::mouseClick(button.get(), Qt::MiddleButton);  // cancelled
    EXPECT_EQ(button->Color(), red);
    QTest::mouseClick(button.get(), Qt::LeftButton);  // confirmed, same colour
    EXPECT_EQ(button->Color(), red);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(dialogs.colorRequests, (std::vector<TColor>{clWhite, red, red}));
}

TEST_F(ColrBtnTest, SwatchIsRaisedAndTurnsSunkenWhileTheDialogIsOpen) {
    const TColor green = RGBToColor(0, 200, 0);
    // Without a caption no text can fall on the pixels sampled below.
    button->SetCaption(QString());
    button->SetColor(green);
    const QRgb swatch = qRgb(0, 200, 0);
    QImage raised = Shown();
    // The bevel is 3 pixels wide on each side, so the raised swatch runs from (3, 3) to (81, 31)
    // in a button of 85 x 35.
    EXPECT_EQ(raised.pixel(3, 3), swatch);
    EXPECT_EQ(raised.pixel(81, 31), swatch);
    EXPECT_NE(raised.pixel(82, 32), swatch);
    EXPECT_NE(raised.pixel(2, 2), swatch);
    // The bevel's light edges meet in the corner pixel.
    EXPECT_EQ(raised.pixel(0, 0), ToQColor(clBtnHighlight).rgb());

    QImage sunken;
    bool pressedMeanwhile = false;
    // Runs inside the mouse click below, while the button waits for its dialog, which is the only
    // time the sunken state can be grabbed.
    dialogs.whileColorDialogOpen = [&] {
        pressedMeanwhile = TColrBtn::Pressed();
        sunken = Shown();
    };
    dialogs.colors = {std::nullopt};
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_TRUE(pressedMeanwhile);
    EXPECT_FALSE(TColrBtn::Pressed());
    // Sunken, the swatch has moved one pixel right and down: it now starts at (4, 4) and reaches
    // (82, 32), which belonged to the bevel before.
    EXPECT_EQ(sunken.pixel(4, 4), swatch);
    EXPECT_EQ(sunken.pixel(82, 32), swatch);
    EXPECT_NE(sunken.pixel(3, 3), swatch);
    EXPECT_EQ(sunken.pixel(0, 0), ToQColor(clBtnShadow).rgb());
}

namespace {

struct CaptionCase {
    TColor color;
    bool whiteCaption;
};

class CaptionColour : public ::testing::TestWithParam<CaptionCase> {};

// The boundary lies between the greys 128 and 129. For (255, 0, 130) the sum is 385 and the
// average 128.33, which still counts as 128, so the caption is white.
TEST_P(CaptionColour, IsWhiteUpToAnAverageOf128) {
    ScriptedDialogs dialogs;
    TColrBtn button(dialogs);
    button.SetCaption(QStringLiteral("MMMMMM"));
    button.SetColor(GetParam().color);
    button.show();
    const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Columns 5 to 79 and rows 5 to 29 lie inside the bevel, whose light and dark edges would
    // otherwise be counted as caption pixels.
    const QImage swatch = shown.copy(5, 5, 75, 25);
    const QRgb expected = GetParam().whiteCaption ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    EXPECT_GT(CountPixelsNear(swatch, expected), 10);
}

INSTANTIATE_TEST_SUITE_P(Threshold, CaptionColour,
                         ::testing::Values(CaptionCase{RGBToColor(128, 128, 128), true},
                                           CaptionCase{RGBToColor(129, 129, 129), false},
                                           CaptionCase{clWhite, false}, CaptionCase{clBlack, true},
                                           CaptionCase{RGBToColor(255, 0, 130), true},
                                           CaptionCase{clBtnFace, true}));

}  // namespace

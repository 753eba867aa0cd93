// The real program with a pixel budget of 512 MB takes fifty 8-megapixel pictures from the X
// clipboard, 1.6 GB of pixels, in well under 1 GB of memory, and Save All still writes every
// one of them as cjpeg does.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Cjpeg.h"
#include "Polling.h"
#include "XvfbSession.h"
#include "platform/base/FileIO.h"

namespace {

constexpr int kPictures = 50;
// Pasting fifty different pictures costs the test as much as the program; five, each pasted
// ten times, are still fifty pictures to the program: every paste is a picture of its own.
constexpr int kDistinct = 5;
constexpr int kWidth = 3264;
constexpr int kHeight = 2448;
constexpr qint64 kPeakLimit = qint64(1) << 30;
#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer holds freed blocks back and adds its own shadow memory: the figure is shown,
// but the limit holds for the program as users run it.
constexpr bool kPeakChecked = false;
#else
constexpr bool kPeakChecked = true;
#endif
// "Add Clips", under a menu bar of about 22 pixels: six of them per click.
const QPoint kAddClips(567 + 48, 22 + 8 + 20);

QImage Picture(int n) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            row[x] = qRgb((x + n * 37) & 255, (y * 3 + n * 11) & 255, ((x ^ y) + n) & 255);
        }
    }
    return image;
}

// The image records in the program's session: one for each picture the journal holds.
int RecordsIn(const QString& stateRoot) {
    int count = 0;
    QDirIterator it(stateRoot, {QStringLiteral("image-*")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// Which picture a wrong file holds, told as the nearest paste that offered it, earlier ones
// first: it shows whether the program pasted the picture offered before, or saved another.
std::string Holder(const QByteArray& file, const std::vector<QByteArray>& expected, int paste) {
    for (int distance = 1; distance < kPictures; ++distance) {
        for (const int other : {paste - distance, paste + distance}) {
            if (other >= 0 && other < kPictures &&
                file == expected[static_cast<size_t>(other % kDistinct)]) {
                return "the picture of paste " + std::to_string(other);
            }
        }
    }
    return file.isEmpty() ? "nothing" : "no picture that was offered";
}

}  // namespace

TEST(MemoryBudgetAsAUserMeetsIt, FiftyLargePastesStayUnderAGigabyteAndAllAreSavedAsCjpegDoes) {
    if (QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) {
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    }
    // Made first, removed last: the session ends the program writing in it before.
    QTemporaryDir home;
    QTemporaryDir out;
    XvfbSession session;
    ASSERT_TRUE(session.Started()) << "Xvfb did not start";
    WriteSettingsWithoutRollover(home.path());
    std::vector<QString> pngs;
    std::vector<QByteArray> expected;
    for (int n = 0; n < kDistinct; ++n) {
        const QImage pixels = Picture(n);
        pngs.push_back(home.filePath(QStringLiteral("in%1.png").arg(n)));
        ASSERT_TRUE(pixels.save(pngs.back(), "PNG", 90));
        expected.push_back(CjpegOf(pixels, home.path()));
        ASSERT_FALSE(expected.back().isEmpty());
    }

    qputenv("VISTREL_PIXEL_BUDGET_MB", "512");
    const QString window = session.StartProgram(home.path());
    qunsetenv("VISTREL_PIXEL_BUDGET_MB");
    ASSERT_FALSE(window.isEmpty()) << "no window titled Vistrel appeared";
    const QString stateRoot = home.path() + QStringLiteral("/.local/state/vistrel");
    const auto key = [&](const QString& keys) {
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    };

    // 18 Clips at start and 36 more: the pastes go into Clips 1 to 50.
    const QPoint at = session.WindowPosition(window) + kAddClips;
    for (int k = 0; k < 6; ++k) {
        session.Run(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
    }
    std::unique_ptr<QProcess> owner;
    for (int k = 0; k < kPictures; ++k) {
        if (owner) {
            owner->kill();
            owner->waitForFinished(5000);
        }
        owner = session.OfferImage(pngs[static_cast<size_t>(k % kDistinct)]);
        ASSERT_TRUE(owner) << "xclip did not take the clipboard for paste " << k;
        key(QStringLiteral("ctrl+v"));
        // The journal has each picture before the next comes, as it would for a user who takes
        // a second between pastes.
        ASSERT_TRUE(WaitFor([&] { return RecordsIn(stateRoot) == k + 1; }, 120000))
            << "paste " << k << " did not reach the journal";
        key(QStringLiteral("Tab"));
    }
    const qint64 afterPastes = session.ProgramPeakMemory();
    std::cout << "[ memory   ] peak after " << kPictures << " pastes: " << (afterPastes >> 20)
              << " MB\n";
    EXPECT_GT(afterPastes, 0);
    if (kPeakChecked) {
        EXPECT_LT(afterPastes, kPeakLimit);
    }

    key(QStringLiteral("alt+f"));
    key(QStringLiteral("a"));
    ASSERT_TRUE(session.SaveAs(out.filePath("Clip.jpg"))) << "the save dialog did not open";

    // Files are renamed into place whole; the last Clip's is written last.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(out.filePath("Clip50.jpg")); }, 300000))
        << "Save All did not write every file";
    for (int k = 0; k < kPictures; ++k) {
        const QByteArray file =
            ReadWholeFile(out.filePath(QStringLiteral("Clip%1.jpg").arg(k + 1)));
        EXPECT_TRUE(file == expected[static_cast<size_t>(k % kDistinct)])
            << "the file of paste " << k << " holds " << Holder(file, expected, k);
    }
    const qint64 afterSave = session.ProgramPeakMemory();
    std::cout << "[ memory   ] peak after Save All: " << (afterSave >> 20) << " MB\n";
    if (kPeakChecked) {
        EXPECT_LT(afterSave, kPeakLimit);
    }
    owner->kill();
    owner->waitForFinished(5000);
}

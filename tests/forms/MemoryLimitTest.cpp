#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>

#include "forms/main/SaveNames.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/desktop/Application.h"
#include "support/MainWindowFixture.h"
#include "support/PngBuilder.h"
#include "support/Sanitizers.h"

namespace {

constexpr int kSide = 6000;
constexpr qint64 kClipBytes = qint64(kSide) * kSide * 4;
// The Clips that fit in the address space the child leaves itself beside the program.
constexpr double kClipsThatFit = 5.5;
// What is left free for Save All: less than a worker thread's stack, enough to encode on.
constexpr qint64 kLeftForSaving = qint64(4) << 20;
const char* const kFolderVariable = "VISTREL_MEMORY_LIMIT_FOLDER";

QString PngPath(const QString& folder) {
    return folder + QStringLiteral("/black.png");
}

QString SaveName(const QString& folder) {
    return folder + QStringLiteral("/Clip.jpg");
}

qint64 MappedBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            return line.mid(7).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return 0;
}

class MemoryLimitChild : public MainWindowFixture {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable(kFolderVariable);
        if (folder.isEmpty()) {
            GTEST_SKIP() << "runs as the child of MemoryLimit.SaveAllWritesEveryClipKept";
        }
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        if (!folder.isEmpty()) {
            MainWindowFixture::TearDown();
        }
    }

    // The limit counts from what the program has mapped once its window is up, so the number
    // of Clips that fit does not depend on the libraries and the machine.
    static bool LimitAddressSpace(qint64 bytes) {
        const rlimit limit{rlim_t(bytes), RLIM_INFINITY};
        return setrlimit(RLIMIT_AS, &limit) == 0;
    }

    QString folder;
};

}  // namespace

// Pastes the same large picture into Clip after Clip until the memory limit refuses one, then
// saves all with almost no memory left: no worker thread can start. Run by the test below.
TEST_F(MemoryLimitChild, FillsClipsUntilOneIsRefusedThenSavesAll) {
    const qint64 limit = MappedBytes() + qint64(kClipsThatFit * double(kClipBytes));
    ASSERT_TRUE(LimitAddressSpace(limit));
    auto* offer = new QMimeData;
    offer->setData(QStringLiteral("image/png"), ReadWholeFile(PngPath(folder)));
    QGuiApplication::clipboard()->setMimeData(offer);
    TApplication& application = *TApplication::Instance();
    int clip = 0;
    for (; dialogs.messages.empty() && clip < 4 * int(kClipsThatFit); ++clip) {
        if (clip == Probe().ClipCt()) {
            Window().bAddClick();
        }
        Probe().Select(clip);
        application.RunReported([this] { Window().Paste1Click(); });
    }
    ASSERT_EQ(dialogs.messages.size(), 1u) << "the limit refused no paste";
    const int kept = clip - 1;
    std::cout << "Clips kept: " << kept << ", refused: " << dialogs.Texts()[0].toStdString()
              << std::endl;
    ASSERT_GT(kept, 1);
    EXPECT_TRUE(Probe().bmp(kept).Empty());

    // The rest of the address space is taken, as other work of the program may take it.
    const qint64 room = limit - MappedBytes() - kLeftForSaving;
    ASSERT_GT(room, 0);
    void* taken = mmap(nullptr, size_t(room), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(taken, MAP_FAILED);
    dialogs.saveNames.push_back(SaveName(folder));
    application.RunReported([this] { Window().SaveAll1Click(); });
    munmap(taken, size_t(room));
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.Texts().back().toStdString();
    for (int i = 0; i < kept; ++i) {
        EXPECT_EQ(Probe().bmp(i).Width(), kSide);
        EXPECT_EQ(Probe().isDirtyFlag()[i], 0) << i;
    }
}

TEST(MemoryLimit, SaveAllWritesEveryClipKept) {
    if (kAddressSanitizer) {
        GTEST_SKIP()
            << "AddressSanitizer maps terabytes of shadow memory: no address-space limit fits";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteWholeFile(PngPath(folder.path()),
                   PngOfZeros(PngHeader(kSide, kSide, "0802"), (1 + 3 * qsizetype(kSide)) * kSide));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MemoryLimitChild.*")});
    ASSERT_TRUE(child.waitForFinished(600000));
    const std::string output = child.readAll().toStdString();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    ASSERT_EQ(child.exitCode(), 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    // Every Clip the child kept is in its file, whole.
    const QString report = QString::fromStdString(output);
    const int kept = report.section(QStringLiteral("Clips kept: "), 1).section(',', 0, 0).toInt();
    ASSERT_GT(kept, 1) << output;
    for (int i = 0; i < kept; ++i) {
        const TBitmap saved =
            DecodeJpeg(ReadWholeFile(NumberedFileName(SaveName(folder.path()), i)));
        EXPECT_EQ(saved.Width(), kSide);
        EXPECT_EQ(saved.Height(), kSide);
    }
    EXPECT_FALSE(QFile::exists(NumberedFileName(SaveName(folder.path()), kept)));
}

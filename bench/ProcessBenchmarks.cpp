// Start-up and memory, each measured in a process of its own so that nothing else the
// benchmarks did is in the figure.
#include "ProcessBenchmarks.h"

#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Desktop.h"
#include "Harness.h"
#include "Inputs.h"
#include "forms/main/Kestova.h"
#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/desktop/Application.h"
#include "support/KestovaProbe.h"

namespace {

constexpr int kClips = 20;
// A hundred 24-megapixel pictures, 9.2 GB of pixels, pasted with a budget of 2 GB.
constexpr int kBudgetPictures = 100;
constexpr int kBudgetMegabytes = 2048;
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

qint64 MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Prints the milliseconds since `launch` once the first main window has been painted, and ends
// the run.
class TFirstPaintWatch : public QObject {
  public:
    explicit TFirstPaintWatch(qint64 launch) : launch_(launch) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!done_ && event->type() == QEvent::Paint && widget &&
            qobject_cast<QMainWindow*>(widget->window())) {
            done_ = true;
            // Queued, so the paint that has begun is finished first.
            QTimer::singleShot(0, [this] {
                std::printf("%f\n", static_cast<double>(MonotonicNanoseconds() - launch_) / 1e6);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

  private:
    qint64 launch_;
    bool done_ = false;
};

int RunStartUpChild(int argc, char** argv, bool ours, qint64 launch) {
    TFirstPaintWatch watch(launch);
    if (ours) {
        TApplication app(argc, argv);
        app.installEventFilter(&watch);
        return RunProgram(app);
    }
    QApplication app(argc, argv);
    app.installEventFilter(&watch);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Vistrel"), &window));
    window.show();
    return app.exec();
}

double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return static_cast<double>(fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Fills the Clips one drop at a time, as a user does, and prints the resident memory.
int RunMemoryChild(int argc, char** argv, const QString& bmp) {
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vistrel"));
    TBenchProgram program;
    TfKestova& window = program.Window();
    window.bAddClick();
    for (int i = 0; i < kClips; ++i) {
        window.AcceptFiles({bmp}, QPoint(-1, -1), -1);
    }
    PaintNow(window);
    std::printf("%f\n", ResidentMegabytes());
    return 0;
}

// The most memory this process has held, from /proc/self/status.
double PeakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024;
        }
    }
    return 0;
}

// Pastes `count` pictures of 24 MP, each a picture of its own, one at a time as a user does,
// the journal keeping up between them; prints the peak memory. The budget comes from the
// environment the parent set.
int RunBudgetMemoryChild(int argc, char** argv, int count) {
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vistrel"));
    TBenchProgram program;
    TfKestova& window = program.Window();
    KestovaProbe probe(window);
    while (probe.ClipCt() <= count) {
        window.bAddClick();
    }
    for (int k = 0; k < count; ++k) {
        // Made anew each time: a pattern kept beside them would count as the program's memory,
        // which a clipboard filled by another program never is.
        QImage picture = SyntheticPhoto(kWidth, kHeight, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(k, k, k));
        QGuiApplication::clipboard()->setImage(picture);
        picture = QImage();
        probe.Select(k + 1);
        window.Paste1Click();
        probe.FlushJournal();
        for (int round = 0; round < 3; ++round) {
            ProcessEvents();
        }
    }
    PaintNow(window);
    std::printf("%f\n", PeakMegabytes());
    return 0;
}

// Runs this program again as a child; returns the figure it printed.
double ChildFigure(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    int timeoutMs = 120000) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "benchmark child %s failed: %s\n", qPrintable(arguments.join(' ')),
                     child.readAllStandardError().constData());
        std::exit(2);
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

TMeasure StartUp(const QString& side) {
    return [side] {
        return ChildFigure(
            {QString::fromLatin1(kStartUpChild), side, QString::number(MonotonicNanoseconds())});
    };
}

std::vector<TBenchmark> ProcessBenchmarks() {
    auto dir = std::make_shared<QTemporaryDir>();
    const QString bmp = dir->filePath(QStringLiteral("photo.bmp"));
    TBitmap photo;
    photo.SetImage(SyntheticPhoto(kWidth, kHeight, QImage::Format_RGB32), TPixelFormat::pf32bit);
    WriteWholeFile(bmp, WriteBmp(photo));
    const double pixelMegabytes = double(kClips) * kWidth * kHeight * 4 / (1 << 20);
    return {
        {QStringLiteral("start-up vs minimal Qt window"), 1.5, StartUp(QStringLiteral("ours")),
         StartUp(QStringLiteral("reference"))},
        {QStringLiteral("memory 20 x 24 MP vs their pixels"), 1.1,
         [dir, bmp] {
             return ChildFigure({QString::fromLatin1(kMemoryChild), bmp});
         },
         [pixelMegabytes] { return pixelMegabytes; }, QStringLiteral("MB")},
        {QStringLiteral("peak memory 100 x 24 MP pasted, budget 2 GB, vs their pixels"), 0.25,
         [] {
             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
             environment.insert(QStringLiteral("VISTREL_PIXEL_BUDGET_MB"),
                                QString::number(kBudgetMegabytes));
             return ChildFigure(
                 {QString::fromLatin1(kBudgetMemoryChild), QString::number(kBudgetPictures)},
                 environment, 3600000);
         },
         [] { return double(kBudgetPictures) * kWidth * kHeight * 4 / (1 << 20); },
         QStringLiteral("MB")},
    };
}

const bool registered = RegisterBenchmarkGroup({"process", ProcessBenchmarks});

}  // namespace

bool RunChildProcess(int argc, char** argv, int& exitCode) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String(kStartUpChild) && argc > 3) {
        exitCode = RunStartUpChild(argc, argv, QString::fromLocal8Bit(argv[2]) == "ours",
                                   QString::fromLocal8Bit(argv[3]).toLongLong());
        return true;
    }
    if (mode == QLatin1String(kBudgetMemoryChild) && argc > 2) {
        exitCode = RunBudgetMemoryChild(argc, argv, QString::fromLocal8Bit(argv[2]).toInt());
        return true;
    }
    if (mode == QLatin1String(kMemoryChild) && argc > 2) {
        exitCode = RunMemoryChild(argc, argv, QString::fromLocal8Bit(argv[2]));
        return true;
    }
    return false;
}

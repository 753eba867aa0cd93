#include <QCoreApplication>
#include <QStringList>

#include "Harness.h"

// vistrel_bench [FILTER] [ROUNDS]: runs the benchmark groups whose name contains FILTER.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString filter = args.size() > 1 ? args[1] : QString();
    const int rounds = args.size() > 2 ? args[2].toInt() : 7;
    return RunBenchmarks(filter, std::max(rounds, 1)) == 0 ? 0 : 1;
}

#include "Harness.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

std::vector<TBenchmarkGroup>& Groups() {
    static std::vector<TBenchmarkGroup> groups;
    return groups;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The two sides alternate, so a machine that slows down during the run slows both alike. A
// first round of each is not counted: it pays for what only the first run loads (libraries,
// fonts, caches) on whichever side happens to go first.
bool Run(const TBenchmark& benchmark, int rounds) {
    benchmark.ours();
    benchmark.reference();
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(benchmark.ours());
        reference.push_back(benchmark.reference());
    }
    const double ratio = Median(ours) / Median(reference);
    const bool within = ratio <= benchmark.targetRatio;
    const QByteArray unit = benchmark.unit.toUtf8();
    // The worst round shows what a median hides: a promise kept on most rounds only.
    std::printf(
        "%-34s ours %9.1f %-2s (worst %9.1f)  reference %9.1f %-2s  ratio %5.2f  "
        "target %4.2f  %s\n",
        qPrintable(benchmark.name), Median(ours), unit.constData(),
        *std::max_element(ours.begin(), ours.end()), Median(reference), unit.constData(), ratio,
        benchmark.targetRatio, within ? "ok" : "ABOVE TARGET");
    std::fflush(stdout);
    return within;
}

}  // namespace

TMeasure Timed(std::function<void()> step) {
    return [step = std::move(step)] {
        QElapsedTimer timer;
        timer.start();
        step();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
}

bool RegisterBenchmarkGroup(TBenchmarkGroup group) {
    Groups().push_back(std::move(group));
    return true;
}

int RunBenchmarks(const QString& filter, int rounds) {
    int above = 0;
    for (const TBenchmarkGroup& group : Groups()) {
        if (!filter.isEmpty() && !group.name.contains(filter)) {
            continue;
        }
        for (const TBenchmark& benchmark : group.make()) {
            above += Run(benchmark, rounds) ? 0 : 1;
        }
    }
    return above;
}

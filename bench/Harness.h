#pragma once

#include <QString>
#include <functional>
#include <vector>

// One measurement of a side: milliseconds for a timed step, or another quantity in `unit`.
using TMeasure = std::function<double()>;

// A benchmark measures our code against a reference doing the same job on this machine, side
// by side in one run, and reports the ratio of their medians against a target ratio.
struct TBenchmark {
    QString name;
    double targetRatio = 1.0;
    TMeasure ours;
    TMeasure reference;
    QString unit = QStringLiteral("ms");
};

// Registers the benchmarks of one concern; their inputs are built when `make` runs, so only the
// benchmarks picked on the command line pay for them.
struct TBenchmarkGroup {
    QString name;
    std::function<std::vector<TBenchmark>()> make;
};

bool RegisterBenchmarkGroup(TBenchmarkGroup group);

// The milliseconds a step takes.
TMeasure Timed(std::function<void()> step);

// Runs every group whose name contains `filter` (all when empty), printing one line per
// benchmark; returns the number of benchmarks above their target.
int RunBenchmarks(const QString& filter, int rounds);

#pragma once

// The benchmarks measured in a fresh process of their own: this program runs again with one of
// these as its first argument, and prints the one figure it measured.
inline constexpr char kStartUpChild[] = "--start-up";
inline constexpr char kMemoryChild[] = "--memory";
inline constexpr char kBudgetMemoryChild[] = "--budget-memory";

// Whether the arguments ask for a child's run; if so, runs it and sets the exit code.
bool RunChildProcess(int argc, char** argv, int& exitCode);

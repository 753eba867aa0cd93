#pragma once

#include <sys/types.h>

#include <vector>

// Processes that spin on the processor as long as this lives, as other programs keep a user's
// machine busy.
class TBusyProcesses {
  public:
    explicit TBusyProcesses(int count);
    ~TBusyProcesses();
    TBusyProcesses(const TBusyProcesses&) = delete;
    TBusyProcesses& operator=(const TBusyProcesses&) = delete;

  private:
    std::vector<pid_t> children_;
};

/*
 * Forks children that spin in an endless loop and keeps their ids, so the destructor can kill and
 * reap each, leaving no zombie behind.
 */
#include "BusyProcesses.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

TBusyProcesses::TBusyProcesses(int count) {
    for (int k = 0; k < count; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Volatile makes every increment a real memory access.
            volatile unsigned spin = 0;
            while (true) {
                spin = spin + 1;
            }
        }
        if (child > 0) {
            children_.push_back(child);
        }
    }
}

TBusyProcesses::~TBusyProcesses() {
    for (const pid_t child : children_) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

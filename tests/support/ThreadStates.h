#pragma once

#include <sys/types.h>

#include <chrono>

// The kernel's id of the calling thread: its name under /proc/self/task.
pid_t ThisThreadId();

// Waits until the thread sleeps in the kernel, blocked in a call (a poll, a read, a join): not
// merely waiting for a core, as every thread does on a busy machine. For a thread that has one
// blocking call left before it, this tells a test that the thread has got there. Whether it did
// within the time.
bool WaitUntilBlocked(pid_t thread, std::chrono::milliseconds timeout);

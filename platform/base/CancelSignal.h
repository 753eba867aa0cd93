#pragma once

#include <atomic>

// Tells a transfer running on another thread to give up. It is also a file descriptor that
// becomes readable when raised, so a thread waiting in poll() wakes at once.
class TCancelSignal {
  public:
    TCancelSignal();
    ~TCancelSignal();
    TCancelSignal(const TCancelSignal&) = delete;
    TCancelSignal& operator=(const TCancelSignal&) = delete;

    void Raise();
    bool Raised() const { return raised_; }
    int Descriptor() const { return fd_; }

  private:
    int fd_;
    std::atomic<bool> raised_{false};
};

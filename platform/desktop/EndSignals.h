#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

// The system asks the program to end: SIGTERM at a logout or shutdown, SIGHUP when its terminal
// goes. Instead of dying where it stands, the program runs `end` from its message loop, so it
// ends the usual way and finishes on disk what it was writing; an end that takes longer than
// `bound` is cut short, since the system kills a program that does not end in time anyway.
class TEndSignals : public QObject {
  public:
    TEndSignals(std::function<void()> end, std::chrono::seconds bound);
    ~TEndSignals() override;
    TEndSignals(const TEndSignals&) = delete;
    TEndSignals& operator=(const TEndSignals&) = delete;

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

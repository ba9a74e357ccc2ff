// Ending the program when the system asks it to.  A logout, a `kill` or
// Ctrl+C in the starting terminal sends a signal that would end the process
// at once, losing the base's changes (the base is written when the main
// window closes).  While a TerminationWatch lives, the first SIGTERM, SIGINT
// or SIGHUP closes every window instead, as "Выход" does, so the base and the
// configuration are written; a second one ends the process the usual way.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tessarin {

class TerminationWatch : public QObject {
    Q_OBJECT
  public:
    TerminationWatch();
    ~TerminationWatch() override;
    TerminationWatch(const TerminationWatch &) = delete;
    TerminationWatch &operator=(const TerminationWatch &) = delete;

  private:
    void closeWindows();

    // The signal handler may only write to a descriptor; the notifier then
    // brings the request into the event loop.
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tessarin

#include "main/termination.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <csignal>

namespace tessarin {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The watch's write end, for the handler; one watch at a time.
volatile sig_atomic_t writeEnd = -1;

extern "C" void requestClose(int) {
    const char byte = 1;
    if (writeEnd >= 0) {
        const ssize_t written = ::write(writeEnd, &byte, 1);
        (void)written;  // a full pipe already holds a request
    }
}

void handleSignals(void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationWatch::TerminationWatch() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationWatch::closeWindows);
    writeEnd = pipe_[0];
    // The handler is dropped after its first call: a second signal ends the
    // process even if closing hangs.
    handleSignals(requestClose, SA_RESTART | SA_RESETHAND);
}

TerminationWatch::~TerminationWatch() {
    if (pipe_[0] < 0) return;
    handleSignals(SIG_DFL, 0);
    writeEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationWatch::closeWindows() {
    char buffer[16];
    while (::read(pipe_[1], buffer, sizeof buffer) > 0) {
    }
    QApplication::closeAllWindows();
}

}  // namespace tessarin

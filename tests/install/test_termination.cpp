// A termination signal closes the program's windows through the event loop,
// as "Выход" does, instead of ending the process where it stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <csignal>

#include "main/termination.h"

namespace tessarin {
namespace {

bool waitUntilHidden(const QWidget &widget) {
    QElapsedTimer timer;
    timer.start();
    while (widget.isVisible() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return !widget.isVisible();
}

TEST(TerminationWatch, EachSignalClosesTheWindowsOnce) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TerminationWatch watch;
        QWidget window;
        QDialog dialog(&window);
        window.show();
        dialog.show();
        ASSERT_EQ(std::raise(signal), 0);  // the process lives on
        EXPECT_TRUE(waitUntilHidden(window));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(TerminationWatch, RestoresTheSignalsWhenGone) {
    { TerminationWatch watch; }
    struct sigaction current = {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace tessarin

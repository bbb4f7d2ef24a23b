#pragma once
// Test-only: with VEK_TEST_CLOSE_MS=N in the environment, every N ms the open pop-up or modal
// dialog is rejected, else every top-level window is closed, so a context's own loop ends the
// normal way. Windows close only once the global pool is idle and what it handed back has run:
// a busy machine may hold a context's search or parse past any fixed time; with
// VEK_TEST_CLOSE_BUSY=1 they close regardless (tests of a close during the work). Unset (or not
// a positive number), or in a start that is no test start, it does nothing.
#include <QObject>
#include <QTimer>

#include <memory>

namespace vek {

class TestCloseSwitch : public QObject {
public:
    // The switch the environment asks for, or null.
    static std::unique_ptr<TestCloseSwitch> fromEnvironment();
    explicit TestCloseSwitch(int intervalMs, bool closeWhileBusy = false);

private:
    void tick();
    void closeWindowsIfIdle();
    static void closeWindows();
    QTimer timer_;
    bool closeWhileBusy_ = false;
    bool closing_ = false;  // a close waits for the pool's hand-backs
};

}  // namespace vek

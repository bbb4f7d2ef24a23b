#pragma once
// Test-only: with VEK_TEST_CLOSE_MS=N in the environment, every N ms the open pop-up or modal
// dialog is rejected, else every top-level window is closed, so a context's own loop ends the
// normal way. Unset (or not a positive number), it does nothing.
#include <QObject>
#include <QTimer>

#include <memory>

namespace vek {

class TestCloseSwitch : public QObject {
public:
    // The switch the environment asks for, or null.
    static std::unique_ptr<TestCloseSwitch> fromEnvironment();
    explicit TestCloseSwitch(int intervalMs);

private:
    void tick();
    QTimer timer_;
};

}  // namespace vek

#include "TestCloseSwitch.h"

#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace vek {

std::unique_ptr<TestCloseSwitch> TestCloseSwitch::fromEnvironment() {
    bool ok = false;
    const int ms = qEnvironmentVariable("VEK_TEST_CLOSE_MS").toInt(&ok);
    if (!ok || ms <= 0) return nullptr;
    return std::make_unique<TestCloseSwitch>(ms);
}

TestCloseSwitch::TestCloseSwitch(int intervalMs) {
    logDebugF("TestCloseSwitch, closing windows every $ ms", intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TestCloseSwitch::tick);
    timer_.start(intervalMs);
}

void TestCloseSwitch::tick() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
}

}  // namespace vek

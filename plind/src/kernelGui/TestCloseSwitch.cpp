/*
 * Closes the user interface step by step from a repeating timer, so that a test run can end
 * without a user. Each tick deals with one layer: an open pop-up first, then a modal dialog, and
 * the plain windows only when neither is there. Nested dialogs are therefore unwound one per tick.
 */
#include "TestCloseSwitch.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUIConfig.h"

#include <QApplication>
#include <QDialog>
#include <QThreadPool>
#include <QWidget>

namespace vek {

std::unique_ptr<TestCloseSwitch> TestCloseSwitch::fromEnvironment() {
    bool ok = false;
    const int ms = KernelGUIConfig::testSwitch("VEK_TEST_CLOSE_MS").toInt(&ok);
    // An empty text, "abc", "0" and "-5" all end here; "2000" gives a switch that ticks every two
    // seconds.
    if (!ok || ms <= 0) return nullptr;
    const bool whileBusy = KernelGUIConfig::testSwitch("VEK_TEST_CLOSE_BUSY") == QLatin1String("1");
    return std::make_unique<TestCloseSwitch>(ms, whileBusy);
}

TestCloseSwitch::TestCloseSwitch(int intervalMs, bool closeWhileBusy)
    : closeWhileBusy_(closeWhileBusy) {
    logInfoF("TestCloseSwitch, closing windows every $ ms", intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TestCloseSwitch::tick);
    timer_.start(intervalMs);
}

namespace {

bool poolBusy() {
    const QThreadPool* pool = QThreadPool::globalInstance();
    return pool != nullptr && pool->activeThreadCount() > 0;
}

}  // namespace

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
    if (closeWhileBusy_) {
        closeWindows();
        return;
    }
    // With a 20 ms interval several ticks fall into the 100 ms wait; closing_ keeps them from
    // queuing further delayed closes.
    if (poolBusy() || closing_) return;
    // What the last pool task posted back (a result, a row count) runs before this timer.
    closing_ = true;
    QTimer::singleShot(100, this, &TestCloseSwitch::closeWindowsIfIdle);
}

void TestCloseSwitch::closeWindowsIfIdle() {
    // Cleared before the busy check, or the early return would block later ticks for good.
    closing_ = false;
    if (poolBusy()) return;  // the hand-back started more work: the next tick tries again
    closeWindows();
}

void TestCloseSwitch::closeWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
}

}  // namespace vek

#pragma once
// A test case's GUI kernel with a configuration root and application node, a logger that
// captures every line, and helpers for windows shown on the offscreen platform.
#include "CaptureAppender.h"
#include "GuiKernel.h"

#include <QApplication>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vektest {

struct WindowEnv {
    explicit WindowEnv(const QStringList& words = {"plind_window_tests", "a.b"}) : gui(words) {
        app = gui.withAppNode();
    }

    // Shows the widget and waits until it is the active window (shortcuts need that).
    static bool showActive(QWidget* w) {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    // A real key press of the key sequence (its first key) on the widget. A user types into
    // the active window: after a modal dialog or another window took the activation, the
    // offscreen platform gives it back to no one (no window manager), and shortcuts of an
    // inactive window never fire.
    static void press(QWidget* w, const QString& keys) {
        QWidget* window = w->window();
        if (window->isVisible() && QApplication::activeWindow() != window) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << keys.toStdString();
        }
        const int code = QKeySequence(keys)[0];
        QTest::keyClick(w, Qt::Key(code & ~int(Qt::KeyboardModifierMask)),
                        Qt::KeyboardModifiers(code & int(Qt::KeyboardModifierMask)));
    }

    // The WARN lines captured so far.
    QStringList warnings() {
        log.flush();
        QStringList out;
        for (const auto& line : log->lines())
            if (line.level == 0x8) out << line.text;
        return out;
    }

    CaptureLogger log;
    GuiKernel gui;
    vek::XNode* app = nullptr;
};

}  // namespace vektest

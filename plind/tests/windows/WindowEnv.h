#pragma once
// A test case's GUI kernel with a configuration root and application node, a logger that
// captures every line, and helpers for windows shown on the offscreen platform.
#include "CaptureAppender.h"
#include "GuiKernel.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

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

    // A real key press of the key sequence (its first key) on the widget.
    static void press(QWidget* w, const QString& keys) {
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

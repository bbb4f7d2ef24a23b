/*
 * A modal box run in its own event loop holds up the code that opened it, so a timer firing inside
 * that loop has to end it. A test calls endModalLater before it opens the box and keeps the
 * returned record. The timer polls for a visible modal widget, fills the record and then runs the
 * action once. The overload taking a button text builds its action on findButton.
 */
#include "ModalBoxes.h"

#include "Screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace vektest {

QWidget* findButton(QWidget* widget, const QString& buttonText) {
    if (widget == nullptr) return nullptr;
    const QList<QAbstractButton*> buttons = widget->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        QString text = b->text();
        // "&Save" is compared as "Save"; the first button that matches is returned.
        text.remove(QLatin1Char('&'));
        if (text == buttonText) return b;
    }
    return nullptr;
}

std::shared_ptr<ModalSeen> endModalLater(std::function<void(QWidget*)> act,
                                         const QString& screenName, int timeoutMs) {
    auto seen = std::make_shared<ModalSeen>();
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, seen, act, screenName, clock, timeoutMs]() {
                         QWidget* modal = QApplication::activeModalWidget();
                         // The time limit counts only while no modal widget is visible. When it
                         // runs out, the timer goes away and seen stays false.
                         if (modal == nullptr || !modal->isVisible()) {
                             if (clock->elapsed() > timeoutMs) {
                                 timer->stop();
                                 timer->deleteLater();
                             }
                             return;
                         }
                         // Stopped before the screenshot and the action: both may process events,
                         // and another tick would handle the same widget twice. The timer is
                         // deleted later because its own callback is still running.
                         timer->stop();
                         timer->deleteLater();
                         seen->seen = true;
                         seen->title = modal->windowTitle();
                         QStringList texts;
                         for (QLabel* label : modal->findChildren<QLabel*>())
                             if (!label->text().isEmpty()) texts << label->text();
                         seen->text = texts.join(QLatin1Char('\n'));
                         if (QLineEdit* edit = modal->findChild<QLineEdit*>())
                             seen->field = edit->text();
                         if (!screenName.isEmpty()) seen->image = grabScreen(modal, screenName);
                         // Last, since the action may close the widget; everything the record
                         // needs has been read by now.
                         act(modal);
                     });
    timer->start();
    return seen;
}

std::shared_ptr<ModalSeen> endModalLater(const QString& buttonText, const QString& screenName,
                                         int timeoutMs) {
    return endModalLater(
        [buttonText](QWidget* modal) {
            if (buttonText.isEmpty()) {
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            if (auto* b = qobject_cast<QAbstractButton*>(findButton(modal, buttonText))) {
                b->click();
                return;
            }
            QTest::keyClick(modal, Qt::Key_Escape);  // never leave a modal loop running
        },
        screenName, timeoutMs);
}

}  // namespace vektest

#pragma once
// Ends modal boxes and dialogs in GUI tests: a timer waits for the application's active modal
// widget, grabs it into screens/<name>.png and presses a button of it, or Escape.
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vektest {

// What the timer saw of the modal widget before it ended it.
struct ModalSeen {
    bool seen = false;
    QString title;  // window title
    QString text;   // the texts of its labels, one per line
    QString field;  // the text of its first line edit, if any
    QImage image;   // the screenshot (when a name was given)
};

// From the next modal widget that shows within timeoutMs: grab it (an empty name: no
// screenshot), then run act on it. The record is filled when that happened.
std::shared_ptr<ModalSeen> endModalLater(std::function<void(QWidget*)> act,
                                         const QString& screenName = QString(),
                                         int timeoutMs = 20000);

// Clicks the button whose text (without "&") is buttonText; an empty text sends Escape.
std::shared_ptr<ModalSeen> endModalLater(const QString& buttonText,
                                         const QString& screenName = QString(),
                                         int timeoutMs = 20000);

// The button of the widget with that text (without "&"), or null.
QWidget* findButton(QWidget* widget, const QString& buttonText);

}  // namespace vektest

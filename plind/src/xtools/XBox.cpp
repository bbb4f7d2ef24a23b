#include "vek/plind/XBox.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QPointer>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace vek {

XBox::YES_NO_CANCEL XBox::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    const auto answer =
        QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? YES : NO;
}

XBox::YES_NO_CANCEL XBox::ask_yes_no_cancel(QWidget* parent, const QString& title,
                                            const QString& text) {
    const auto answer = QMessageBox::question(
        parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return YES;
    if (answer == QMessageBox::No) return NO;
    return CANCEL;
}

void XBox::info(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void XBox::warn(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

QString XBoxInput::get_text(const QString& title, const QString& text, const QString& label) {
    return get_text(nullptr, title, text, label);
}

QString XBoxInput::get_text(QWidget* parent, const QString& title, const QString& text,
                            const QString& label) {
    // Guarded: the parent may go during exec and take the dialog with it.
    QPointer<QInputDialog> dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Normal);
    dialog->setTextValue(text);
    // The preset shows whole (a long file name is read before it is changed), as far as the
    // screen allows.
    if (QLineEdit* edit = dialog->findChild<QLineEdit*>()) {
        // Measured in the font the field shows.
        edit->ensurePolished();
        // The field's own hint is room for 17 'x' plus its frame and margins.
        const QFontMetrics metrics = edit->fontMetrics();
        const int chrome =
            edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
        // A little more for the cursor after the last letter.
        const int wanted = metrics.horizontalAdvance(text) + chrome + 4;
        const QScreen* screen =
            parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        const int most = screen != nullptr ? screen->availableGeometry().width() * 4 / 5 : wanted;
        edit->setMinimumWidth(std::min(wanted, most));
    }
    const int answer = dialog->exec();
    if (dialog.isNull()) return QString();
    const QString typed = answer == QDialog::Accepted ? dialog->textValue() : QString();
    delete dialog;
    return typed;
}

}  // namespace vek

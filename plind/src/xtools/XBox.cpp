#include "vek/plind/XBox.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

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
    bool ok = false;
    const QString result =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    return ok ? result : QString();
}

}  // namespace vek

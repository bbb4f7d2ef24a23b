#pragma once
// The framework's one-line modal boxes: yes/no and yes/no/cancel questions, information,
// warning, and a single-line text input. GUI thread only.
#include "vek/plind/PlindExport.h"

#include <QString>

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT XBox {
public:
    enum YES_NO_CANCEL : int { NO = 0, YES = 1, CANCEL = 2 };

    XBox() = delete;

    // YES for Yes; NO for No, Escape and closing.
    static YES_NO_CANCEL ask_yes_no(QWidget* parent, const QString& title, const QString& text);
    // YES for Yes, NO for No; CANCEL for Cancel, Escape and closing.
    static YES_NO_CANCEL ask_yes_no_cancel(QWidget* parent, const QString& title,
                                           const QString& text);
    static void info(QWidget* parent, const QString& title, const QString& text);
    static void warn(QWidget* parent, const QString& title, const QString& text);
};

class VEK_PLIND_EXPORT XBoxInput {
public:
    XBoxInput() = delete;

    // The field's text when accepted, empty when cancelled. The title first, then the preset
    // text, then the label above the field.
    static QString get_text(const QString& title, const QString& text, const QString& label);
    static QString get_text(QWidget* parent, const QString& title, const QString& text,
                            const QString& label);
};

}  // namespace vek

/*
 * Edits a QFont by a font dialog or by its text form, with a sample label showing the result.
 * Typed text and the dialog both lead to setValueCurrent, which keeps value, sample and text field
 * in step. The field and the sample are looked up by object name, so the names set in the
 * constructor must stay equal to those in the two accessors.
 */
#include "vek/plind/EditorQFont.h"

#include "vek/plind/TextForms.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"

#include <QFontDialog>
#include <QIcon>
#include <QPointer>

namespace vek {

EditorQFont::EditorQFont() : AbstractPanel<QFont>(false) {
    XButton* button =
        createButton(QIcon(QStringLiteral(":/res/icons/font-tt16.png")), QString(), QString());
    XLineEdit* edit = createLineEdit(typeToString(valueCurrent()), false);
    edit->setObjectName(QStringLiteral("edFont"));
    XLabel* sample = createLabel(QStringLiteral("ABC..gjy..\u00e4\u00f6\u00fc"), false);
    sample->setObjectName(QStringLiteral("fontLabel"));
    button->listenerClicked += [this]() { openDialog(); };
    edit->listenerReturnPressed += [this](const QString& text) {
        QFont font;
        // A text that does not parse leaves value and sample untouched, and the field keeps what
        // was typed.
        if (parseType(text, font)) setValueCurrent(font);
    };
}

EditorQFont::~EditorQFont() = default;

XLineEdit* EditorQFont::edFont() const {
    return xFind<XLineEdit>(QStringLiteral("edFont"), Qt::FindDirectChildrenOnly, true);
}

XLabel* EditorQFont::fontLabel() const {
    return xFind<XLabel>(QStringLiteral("fontLabel"), Qt::FindDirectChildrenOnly, true);
}

// The value is taken over when Return is pressed or the dialog reports a font, so text typed
// without Return is not read here.
bool EditorQFont::parseField() { return true; }

void EditorQFont::setFocus() { edFont()->setFocus(Qt::OtherFocusReason); }

void EditorQFont::setToolTip(const QString& text) { edFont()->setToolTip(text); }

void EditorQFont::setValueCurrent(const QFont& font) {
    AbstractPanel<QFont>::setValueCurrent(font);
    fontLabel()->setFont(font);
    XLineEdit* edit = edFont();
    const QString text = typeToString(font);
    edit->setString(text);
    // Wide enough for the whole text, shown from its start.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(text) + 12);
    edit->setCursorPosition(0);
}

void EditorQFont::openDialog() {
    // A copy, because the preview overwrites the current value while the dialog is open.
    const QFont saved = valueCurrent();
    QPointer<EditorQFont> guard(this);
    // The dialog lives on the stack and has no parent. As a child of the editor it would be
    // deleted along with it, and then destroyed a second time on leaving this method.
    QFontDialog dialog(saved, nullptr);
    // Each font tried in the dialog is shown at once. The editor is the context object, so the
    // connection ends if the editor is destroyed.
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, this,
                     [this](const QFont& font) { setValueCurrent(font); });
    QObject::connect(&dialog, &QFontDialog::fontSelected, this,
                     [this](const QFont& font) { setValueCurrent(font); });
    const int result = dialog.exec();
    // The editor may have gone while the dialog ran.
    if (guard != nullptr && result != QDialog::Accepted) setValueCurrent(saved);
}

}  // namespace vek

/*
 * Holds what editors share whatever their value type: delayed focus, a check of name texts, and a
 * label in front of the edit fields. insertLabelAt puts that label first in a box layout, and
 * setMinWidthLabel later finds it as the first XLabel among the children. The label helper works
 * on the layout the panel already has, so the layout must exist before it is called.
 */
#include "vek/plind/AbstractEditor.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XLabel.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTimer>

#include <limits>

namespace vek {

AbstractEditor::AbstractEditor(bool vertical) : XPanel(vertical) {}

AbstractEditor::~AbstractEditor() = default;

void AbstractEditor::setFocusMS(unsigned long long ms) {
    // QTimer::singleShot takes an int here, so larger delays are capped instead of wrapping to a
    // negative number: 3000000000 becomes 2147483647.
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<int>::max());
    const int delay = static_cast<int>(ms > limit ? limit : ms);
    // The editor is the context object: a pending call dies with it.
    QTimer::singleShot(delay, this, [this]() { setFocus(); });
}

void AbstractEditor::setMinWidthLabel(int width) {
    const int n = countChildren();
    for (int i = 0; i < n; ++i) {
        if (auto* label = dynamic_cast<XLabel*>(widgetAt(i))) {
            label->setMinimumWidth(width);
            // Stops at the first label, so further labels that belong to the edit fields keep
            // their width.
            return;
        }
    }
}

bool AbstractEditor::parseStringGeneral(const QString& name, bool check) const {
    // With check off any text passes, even an empty one; with it on, a single letter such as "a"
    // is already too short.
    if (!check) return true;
    if (name.size() < 2) return false;
    const QChar first = name.at(0);
    if (!first.isLetter()) {
        logWarningF(
            "AbstractEditor::parseStringGeneral, name must start_global with a letter ! - "
            "'$' not allowed",
            first);
        return false;
    }
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!ok) {
            logWarningF("AbstractEditor::parseStringGeneral, name, char '$' not allowed !", c);
            return false;
        }
    }
    return true;
}

XLabel* AbstractEditor::insertLabelAt(const QString& text, int minWidth, int alignment,
                                      const char* sourceFile, int line) {
    // The caller hands in its own source place, so the report points to the editor and not to this
    // shared helper.
    if (lay == nullptr) nullPointerHandling(sourceFile, line, QStringLiteral("lay == NULL"));
    auto* label = new XLabel(text, QString());
    if (minWidth > 0) label->setMinimumWidth(minWidth);
    if (auto* box = qobject_cast<QBoxLayout*>(lay)) {
        box->insertWidget(0, label, 0);
    } else {
        lay->addWidget(label);
    }
    // Makes the editor the owner even if adding to the layout did not set the parent.
    if (label->parentWidget() != this) label->setParent(this);
    label->setAlignment(Qt::Alignment(alignment));
    listenerChanged.fire();
    return label;
}

}  // namespace vek

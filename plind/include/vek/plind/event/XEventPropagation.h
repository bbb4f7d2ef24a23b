#pragma once
// Mix-in of every framework widget: class W : public QSomeWidget, public XEventPropagation<W>.
// The widget's event(QEvent*) returns true when propagateEvent(event) does, and otherwise
// hands the event to its toolkit base.
#include "vek/plind/event/BaseEventPropagation.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace vek {

template <class T>
class XEventPropagation : public BaseEventPropagation {
public:
    // Turns on mouse tracking for the owner, so moves arrive without a held button.
    explicit XEventPropagation(T* owner);

    bool propagateEvent(QEvent* event) { return _propagateEvent(owner, event); }
    // Touch events reach the propagation only while this is on.
    void enableTouchEvents(bool on);
    void setXStyle(const char* styleSheet);
    // The fourth argument has no place in the style sheet and is not used.
    void setBorder(const QColor& background, const QColor& border, unsigned int width,
                   const QString& unused = QString());
    // Gives the owner the keyboard focus after that many milliseconds; dropped with the owner.
    void setFocusMS(std::uint64_t milliseconds);
    // "XEventPropagation<Name>" with the owner class's name without namespace.
    virtual QString toString() const;

    T* owner;
};

}  // namespace vek

#include "vek/plind/inline/XEventPropagation_inline.h"

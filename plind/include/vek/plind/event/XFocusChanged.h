#pragma once
// The two widgets of a focus change: the one that lost the focus and the one that has it now;
// either may be null.
#include "vek/plind/PlindExport.h"

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT XFocusChanged {
public:
    explicit XFocusChanged(QWidget* oldWidget = nullptr, QWidget* currentWidget = nullptr)
        : old_(oldWidget), current_(currentWidget) {}
    XFocusChanged(const XFocusChanged&) = default;
    XFocusChanged& operator=(const XFocusChanged&) = default;
    XFocusChanged(XFocusChanged&&) = default;
    XFocusChanged& operator=(XFocusChanged&&) = default;

    QWidget* old_widget() const { return old_; }
    QWidget* current_widget() const { return current_; }

private:
    QWidget* old_;
    QWidget* current_;
};

}  // namespace vek

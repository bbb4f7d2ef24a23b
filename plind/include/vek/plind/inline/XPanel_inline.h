#pragma once
// Members of vek::XPanel; included by "vek/plind/XPanel.h".
#include "vek/plind/XPanel.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QLayout>
#include <QSizePolicy>

#include <cstdio>

namespace vek {

template <class T>
T* XPanel::add(T* widget, bool growable) {
    if (widget == nullptr) {
        nullPointerHandling("plind/include/vek/plind/inline/XPanel_inline", 67,
                            QStringLiteral("w == NULL"));
    }
    if (lay == nullptr) {
        std::fputs("XPanel::add, lay == nullptr !\n", stdout);
        std::fflush(stdout);
        nullPointerHandling("plind/include/vek/plind/inline/XPanel_inline", 72,
                            QStringLiteral("lay == NULL"));
    }
    QWidget* w = widget;
    if (containsWidget(w)) {
        logErrorF("XPanel::add, w already in container");
        return widget;
    }
    lay->addWidget(w);
    if (growable) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        w->setSizePolicy(policy);
    }
    if (w->parentWidget() != this) w->setParent(this);
    listenerChanged.fire();
    return widget;
}

}  // namespace vek

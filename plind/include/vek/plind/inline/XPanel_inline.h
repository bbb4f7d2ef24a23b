/*
 * Finds, adds and removes child widgets of a panel, keeping its layout and its parent relation in
 * step. Both changes end by firing listenerChanged, so listeners see the finished state.
 */
#pragma once
// Members of vek::XPanel; included by "vek/plind/XPanel.h".
#include "vek/plind/XPanel.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QDebug>
#include <QLayout>

#include <cstdio>

namespace vek {

template <class T>
T* XPanel::xFind(const QString& name, Qt::FindChildOption option, bool mustExist) const {
    T* widget = findChild<T*>(name, option);
    // With mustExist false a missing child is a normal result, and the caller has to test for
    // null.
    if (widget == nullptr && mustExist) {
        qDebug().noquote() << QStringLiteral("XPanel::xFind, widget == nullptr, name:'") + name +
                                  QLatin1Char('\'');
        nullPointerHandling("plind/include/vek/plind/inline/XPanel_inline", 25,
                            QStringLiteral("widget == NULL"));
    }
    return widget;
}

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
    // Adding the same widget twice logs an error and changes nothing: growable is ignored and no
    // listener fires, yet the caller still gets its widget back.
    if (containsWidget(w)) {
        logErrorF("XPanel::add, w already in container");
        return widget;
    }
    lay->addWidget(w);
    if (growable) setGrowablePolicy(w);
    // Makes the panel the Qt parent, and so the owner, where addWidget has not already done so.
    if (w->parentWidget() != this) w->setParent(this);
    listenerChanged.fire();
    return widget;
}

template <class T>
void XPanel::remove(T* widget, bool deleteWidget) {
    if (widget == nullptr) {
        nullPointerHandling("plind/include/vek/plind/inline/XPanel_inline", 95,
                            QStringLiteral("w == NULL"));
    }
    if (lay == nullptr) {
        nullPointerHandling("plind/include/vek/plind/inline/XPanel_inline", 96,
                            QStringLiteral("lay == NULL"));
    }
    QWidget* w = widget;
    // Leaving the layout does not change the parent. A widget that is not deleted stays a child of
    // the panel, and the caller must hide or place it.
    lay->removeWidget(w);
    // Listeners run after the deletion and must not touch the widget.
    if (deleteWidget) delete widget;
    listenerChanged.fire();
}

}  // namespace vek

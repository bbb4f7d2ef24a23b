/*
 * Switches between widgets in a QStackedLayout, or with overlay set uses a specialStackLayout that
 * takes an alignment and an offset for each widget. The layout's signals are passed on to two
 * listener lists. addWidget, set_alignment and set_offset need the overlay layout, while the
 * methods for the current widget work with both kinds.
 */
#include "vek/plind/XPanelStacked.h"

#include "panel/private/specialStackLayout.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XLabel.h"

#include <QStackedLayout>

namespace vek {

namespace {
const char* const kSource = "plind/src/panel/XPanelStacked";

specialStackLayout* overlayOf(QLayout* layout, QWidget* widget, int line) {
    // line only marks the place in the report: with 111, a null widget is reported as 111 and a
    // layout of the wrong kind as 114.
    if (widget == nullptr) nullPointerHandling(kSource, line, QStringLiteral("widget == NULL"));
    auto* overlay = dynamic_cast<specialStackLayout*>(layout);
    if (overlay == nullptr) {
        nullPointerHandling(kSource, line + 3, QStringLiteral("overlay == NULL"));
    }
    return overlay;
}
}  // namespace

// The cast selects the constructor that takes a layout. It gets null because the kind of stack is
// chosen in the body, and a layout installed earlier would block setLayout.
XPanelStacked::XPanelStacked(bool overlay) : XPanel(static_cast<QLayout*>(nullptr)) {
    QStackedLayout* stack = nullptr;
    if (overlay) {
        stack = new specialStackLayout(nullptr);
    } else {
        stack = new QStackedLayout();
    }
    lay = stack;
    setLayout(stack);
    // Passing this as the receiver ties the connection to the panel; the disconnect in the
    // destructor depends on it.
    connect(stack, &QStackedLayout::currentChanged, this,
            [this](int index) { listenerCurrentChanged.fire(index); });
    connect(stack, &QStackedLayout::widgetRemoved, this,
            [this](int index) { listenerWidgetRemoved.fire(index); });
    // Must come after lay is set, since setMargins does nothing while lay is null.
    setMargins(0, 0, 0, 0);
}

XPanelStacked::~XPanelStacked() {
    // The layout outlives this part of the panel; its signals must not reach the lists.
    if (lay != nullptr) lay->disconnect(this);
}

void XPanelStacked::addWidget(QWidget* widget, Qt::Alignment alignment, const QPoint& offset) {
    overlayOf(lay, widget, 111)->addWidget(widget, alignment, offset);
}

void XPanelStacked::set_alignment(QWidget* widget, Qt::Alignment alignment) {
    overlayOf(lay, widget, 122)->setAlignment(widget, alignment);
}

void XPanelStacked::set_offset(QWidget* widget, const QPoint& offset) {
    overlayOf(lay, widget, 134)->setOffset(widget, offset);
}

QWidget* XPanelStacked::currentWidget() const {
    auto* stack = qobject_cast<QStackedLayout*>(lay);
    if (stack == nullptr) {
        logErrorF("XPanelStacked::currentWidget, NO QStackedLayout");
        return nullptr;
    }
    // An empty stack has no current widget; that is logged and returned as null.
    QWidget* widget = stack->currentWidget();
    if (widget == nullptr) logErrorF("XPanelStacked::currentWidget, no widget ???");
    return widget;
}

bool XPanelStacked::isCurrentWidget(QWidget* widget) const {
    if (widget == nullptr) {
        logErrorF("XPanelStacked::isCurrentWidget, widget == nullptr");
        return false;
    }
    return widget == currentWidget();
}

void XPanelStacked::setCurrentIndex(int index) {
    auto* stack = qobject_cast<QStackedLayout*>(lay);
    if (stack == nullptr) {
        logErrorF("XPanelStacked::setCurrentIndex, NO QStackedLayout, index:$", index);
        return;
    }
    // Qt ignores an index without a widget and the index already current, so
    // listenerCurrentChanged does not fire for them.
    stack->setCurrentIndex(index);
}

void XPanelStacked::setCurrentWidget(QWidget* widget) {
    auto* stack = qobject_cast<QStackedLayout*>(lay);
    if (stack == nullptr) {
        logErrorF("XPanelStacked::setCurrentWidget, NO QStackedLayout");
        return;
    }
    // The widget must already be in the stack; Qt only warns about an unknown one and keeps the
    // current page.
    stack->setCurrentWidget(widget);
}

// The overlay must be on, because create_glass_label adds its label with an alignment and an
// offset.
XPanelStackedGlas::XPanelStackedGlas() : XPanelStacked(true) {}

XPanelStackedGlas::~XPanelStackedGlas() = default;

XLabel* XPanelStackedGlas::create_glass_label() {
    auto* label = new XLabel(QString(), QString());
    // The label starts empty at the top left without an offset; set_alignment and set_offset can
    // move it later through the returned pointer.
    addWidget(label, Qt::AlignLeft | Qt::AlignTop, QPoint(0, 0));
    setGrowablePolicy(label);
    return label;
}

}  // namespace vek

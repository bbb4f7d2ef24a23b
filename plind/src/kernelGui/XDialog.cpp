/*
 * A dialog base that turns Qt's signals and events into listener lists which owners can subscribe
 * to. The constructor wires the accepted, rejected and finished signals, and the event handlers
 * report moving, resizing, showing and hiding. Content sits in one main panel made by
 * create_main_panel, to which refreshing and laying out are passed on. On closing, the bounds are
 * written to the window's node when it has one.
 */
#include "vek/plind/XDialog.h"

#include "vek/LogLevel.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

#include <QMoveEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vek {

XAtomic<bool> XDialog::atomicFlagDebug(false);

XDialog::XDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), AbstractWindow(this), XEventPropagation<XDialog>(this) {
    setStandardActions();  // once every base is built
    if (atomicFlagDebug) logDebugF("XDialog::XDialog");
    // Bounds memory: read back by setBounds when the dialog is placed again.
    listenerClosed += [this]() {
        if (nodeWin != nullptr)
            nodeWin->setString(QStringLiteral("bounds"), qt::toString(getBounds()));
    };
    // The listener lists fire from Qt's own signals, so they also follow a result set through
    // done.
    QObject::connect(this, &QDialog::accepted, this, [this]() { listenerAccepted.fire(); });
    QObject::connect(this, &QDialog::rejected, this, [this]() { listenerRejected.fire(); });
    QObject::connect(this, &QDialog::finished, this,
                     [this](int result) { listenerFinished.fire(result); });
    // Takes the question-mark button out of the title bar and keeps the other flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

XDialog::~XDialog() {
    if (atomicFlagDebug) logMessageF(LOG_DESTRUCT, "XDialog::~XDialog");
}

QString XDialog::toString() const {
    const QString name = objectName();
    if (name.isEmpty()) return vekType();
    return xprintF("$@$", vekType(), name);
}

QString XDialog::vekType() const { return QStringLiteral("XDialog"); }

// Meant for one call per dialog, since Qt does not accept a second layout on a widget that has
// one. The layout hands the panel to the dialog as its child, so Qt deletes it with the dialog.
XMainPanel* XDialog::create_main_panel(Qt::Orientation orientation) {
    if (XTools::isDebug()) logDebugF("XDialog::create_main_panel");
    panContent = new XMainPanel(orientation == Qt::Vertical);
    auto* layout = new QVBoxLayout();
    layout->addWidget(panContent);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    return panContent;
}

void XDialog::refreshGUI() {
    if (panContent == nullptr) {
        logErrorF(8, "XDialog::refreshGUI , panContent == nullptr");
        return;
    }
    panContent->refreshGUI();
}

void XDialog::re_Layout() {
    // The panel is laid out first, because adjustSize takes the dialog's size from its content.
    if (panContent != nullptr) panContent->re_Layout(true);
    adjustSize();
}

void XDialog::done(int result) {
    // The base call hides the dialog and emits finished, so the closed listeners that follow see a
    // dialog with its result set.
    QDialog::done(result);
    cleanupBeforeFinalClose();
    listenerClosed.fire();
}

void XDialog::accept() {
    QDialog::accept();
    cleanupBeforeFinalClose();
    listenerClosed.fire();
}

void XDialog::reject() {
    QDialog::reject();
    cleanupBeforeFinalClose();
    listenerClosed.fire();
}

// Blocks until the dialog is closed; passing QDialog::Accepted asks whether the user confirmed.
bool XDialog::isExecOK(int code) { return exec() == code; }

void XDialog::cleanupBeforeFinalClose() {}

bool XDialog::event(QEvent* e) {
    // An event consumed by the propagation is reported as handled and does not reach Qt's
    // handling.
    if (propagateEvent(e)) return true;
    return QWidget::event(e);
}

void XDialog::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (XTools::isDebug())
        logDebugF("XDialog::moveEvent, posMemory:$,$", e->pos().x(), e->pos().y());
    listenerMoved.fire();
}

void XDialog::resizeEvent(QResizeEvent* e) {
    if (XTools::isDebug())
        logDebugF("XDialog::resizeEvent, size:$,$", e->size().width(), e->size().height());
    listenerResized.fire();
    QDialog::resizeEvent(e);
}

void XDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    afterShownEvent();
}

void XDialog::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    listenerHidden.fire();
}

void XDialog::afterShownEvent() {
    listenerShown.fire();
    // A dialog can be hidden and shown many times; the first-shown listeners run once, with the
    // microseconds since creation. The flag is set before firing, so a nested show cannot repeat
    // them.
    if (!flagShownOnce) {
        flagShownOnce = true;
        listenerFirstShown.fire(getMicroseconds() - microsCreated);
    }
    if (widgetFirstFocus != nullptr) widgetFirstFocus->setFocus(Qt::OtherFocusReason);
}

}  // namespace vek

/*
 * Lets the user pick Qt event types for the debug output, with one row per entry of
 * XTools::qevent_map_info() and a white list and a black list box in each row. The combo box sets
 * the mode, and the mode decides which of the two columns is live: clicks on a row, the All and
 * None buttons and getFilter() use that column alone. setup() creates the controls and rows, so it
 * has to run before setFilter() loads a filter or getFilter() builds one.
 */
#include "vek/plind/PanelQEvents.h"

#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XColors.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QColor>

namespace vek {

PE::PE() : XPanel(Qt::Horizontal) {}

PE::~PE() = default;

void PE::setup(int eventType, const QString& name) {
    type = eventType;
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    setObjectName(QStringLiteral("pan%1").arg(eventType));
    add(new XLabel(), false)->set_args(40, formatFillZero(3, eventType));
    add(new XLabel(), false)->set_args(250, name);
    cbWhite = add(new XCheckBox(), false)->set_args(QString(), false, QString());
    create_fix_length_spacer(70);
    cbBlack = add(new XCheckBox(), false)->set_args(QString(), false, QString());
    createSpacer();
    if (!XTools::isVekStyleDark()) {
        listenerEnterLeave += [this](const XEnterEvent& e) {
            XTools::setBackgroundColor(
                this, e.isEnteredComponent() ? QColor(Qt::lightGray) : colorPanelBackgroundLight);
        };
    }
}

PanelQEvents::PanelQEvents() : XPanel(Qt::Vertical) {}

PanelQEvents::~PanelQEvents() = default;

void PanelQEvents::setup() {
    logDebugF("PanelQEvent::setup");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    setMinimumHeight(60);

    XPanel* top = add(new XPanel(Qt::Horizontal), false);
    top->setMargins(0, 0, 0, 0);
    top->setSpacing(10);
    cbEnable = top->createCheckBox(QStringLiteral("Enable Debug QEvents"), false, QString());
    comboBW = top->add(new XTypedComboBox<BW>(), false);
    comboBW->add(WHITE_LIST, QStringLiteral("White List"));
    comboBW->add(BLACK_LIST, QStringLiteral("Black List"));
    comboBW->listenerValue += [this](BW value) {
        mode = value;
        updateEnabled();
    };
    top->createButton(QStringLiteral("All"), QString())->listenerClicked +=
        [this]() { checkAll(true); };
    top->createButton(QStringLiteral("None"), QString())->listenerClicked +=
        [this]() { checkAll(false); };
    top->createSpacer();
    top->createLabel(QStringLiteral("Tree"), false);
    cbTree = top->createCheckBox(QString(), false, QString());

    auto* scroll = add(new XVScrollPanel(), true);
    XPanel* inner = scroll->panelChildren();
    inner->setMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    for (const auto& [number, name] : XTools::qevent_map_info()) {
        auto* row = inner->add(new PE(), false);
        row->setup(number, name);
        // The mode is read at the press and not when the row is built, so one listener serves both
        // columns.
        row->listenerMousePress += [this, row](const XMouseEvent& e) {
            logDebugF("XPanel@$, press ev:$", objectName(), e.toString());
            XCheckBox* box = mode == WHITE_LIST ? row->cbWhite : row->cbBlack;
            box->setChecked(!box->isChecked());
        };
        rows.push_back(row);
    }
    comboBW->select(WHITE_LIST);
    // Called directly, so that the boxes match the mode whether or not select() notified the
    // listener.
    updateEnabled();
}

// Has to follow each change of mode. Disabling a box leaves its tick alone, so switching back to a
// list shows its earlier selection.
void PanelQEvents::updateEnabled() {
    for (PE* row : rows) {
        row->cbWhite->setEnabled(mode == WHITE_LIST);
        row->cbBlack->setEnabled(mode == BLACK_LIST);
    }
}

// None in white list mode leaves the ticks of the black list as they are.
void PanelQEvents::checkAll(bool checked) {
    for (PE* row : rows) (mode == WHITE_LIST ? row->cbWhite : row->cbBlack)->setChecked(checked);
}

// Types and list mode are stored even with cbEnable off, so the selection is not lost while the
// output is off.
XFilterQEvents PanelQEvents::getFilter() {
    XFilterQEvents settings;
    // 6 is 2 with the bit 0x4 added for the tree. With cbEnable off, debugOutput keeps its initial
    // value and the Tree box is not recorded.
    if (cbEnable->isChecked()) settings.debugOutput = cbTree->isChecked() ? 6 : 2;
    for (PE* row : rows) {
        if ((mode == WHITE_LIST ? row->cbWhite : row->cbBlack)->isChecked())
            settings.TypeQEvents.insert(row->type);
    }
    settings.flagWhiteList = mode == WHITE_LIST;
    return settings;
}

// Expects rows without ticks, since it sets boxes and does not clear them. A type that has no row
// here gets no box and so is absent from the next getFilter().
void PanelQEvents::setFilter(const XFilterQEvents& settings) {
    const bool white = settings.flagWhiteList.load();
    if (!settings.TypeQEvents.empty()) {
        for (PE* row : rows) {
            if (settings.TypeQEvents.count(row->type) != 0)
                (white ? row->cbWhite : row->cbBlack)->setChecked(true);
        }
    }
    // Reverses getFilter(): 6 ticks both boxes, 2 ticks cbEnable alone.
    cbTree->setChecked((settings.debugOutput.load() & 0x4) != 0);
    cbEnable->setChecked(settings.debugOutput.load() > 0);
    // The member mode is not set here; that is left to the listener of comboBW.
    comboBW->select(white ? WHITE_LIST : BLACK_LIST);
}

}  // namespace vek

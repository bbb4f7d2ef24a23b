/*
 * Builds a panel of twelve check boxes, one per log level bit, and ticks them from the logger's
 * current mask. Toggling a box changes only the panel's own table, levels; the logger's mask is
 * not written here, so whoever owns the panel has to read the table. The QEVENT level is special:
 * its change is also passed on at once through the given properties.
 */
#include "vek/plind/PanelLogger.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/inline/XProperties_inline.h"

namespace vek {

PanelLogger::PanelLogger() : XPanel(Qt::Vertical) {}

PanelLogger::~PanelLogger() = default;

void PanelLogger::setup(XProperties<QString>* properties) {
    logDebugF("PanelLogger::setup");
    levels = {
        {0x2, QStringLiteral("FATAL"), false},     {0x4, QStringLiteral("ERROR"), false},
        {0x8, QStringLiteral("WARNING"), false},   {0x10, QStringLiteral("INFO"), false},
        {0x20, QStringLiteral("DEBUG"), false},    {0x40, QStringLiteral("TEST"), false},
        {0x80, QStringLiteral("COMMAND"), false},  {0x100, QStringLiteral("SEND"), false},
        {0x200, QStringLiteral("RECEIVE"), false}, {0x400, QStringLiteral("QEVENT"), false},
        {0x800, QStringLiteral("STATE"), false},   {0x1000, QStringLiteral("DESTRUCT"), false}};
    const unsigned int mask = Logger::getLogLevel();
    XPanel* row = createPanelHorizontal(false);
    XPanel* column = row->createPanelVertical(false);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LevelItem& item = levels[i];
        // A mask of 0x6 ticks FATAL (0x2) and ERROR (0x4) and leaves the other ten clear.
        item.checked = (mask & item.bit) != 0;
        auto* box = column->add(new XCheckBox(), false);
        box->set_args(item.name, item.checked, QString());
        const std::size_t index = i;
        // The item is looked up by index when the box changes, so levels must keep its order and
        // size after setup(), and properties has to outlive the boxes.
        box->listenerStateChanged += [this, index, properties](int state) {
            LevelItem& changed = levels[index];
            changed.checked = state == Qt::Checked;
            if (changed.bit == 0x400 && properties != nullptr) {
                properties->set(QStringLiteral("QEVENT"),
                                {QStringLiteral("QEVENT"), QVariant(changed.checked)});
            }
        };
        // Columns of four: FATAL to INFO, DEBUG to SEND, RECEIVE to DESTRUCT.
        if ((i + 1) % 4 == 0 && i + 1 < levels.size()) column = row->createPanelVertical(false);
    }
    row->createSpacer();
    createSpacer();
}

}  // namespace vek

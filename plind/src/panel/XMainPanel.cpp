#include "vek/plind/XMainPanel.h"

namespace vek {

XMainPanel::XMainPanel(QLayout* layout) : XPanel(layout) {
    setObjectName(QStringLiteral("XMainPanel"));
}

XMainPanel::XMainPanel(bool vertical) : XPanel(vertical) {
    setObjectName(QStringLiteral("XMainPanel"));
}

XMainPanel::~XMainPanel() = default;

}  // namespace vek

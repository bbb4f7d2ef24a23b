/*
 * Gives scrollable content access to its scroll pane's position.
 */
#include "vek/plind/BasicScrollChild.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XScrollPane.h"

namespace vek {

BasicScrollChild::BasicScrollChild() = default;

BasicScrollChild::~BasicScrollChild() = default;

unsigned int BasicScrollChild::getLinesPerClientRect() const { return 1; }

XScrollPane* BasicScrollChild::getScrollPane() { return scrollPane; }

// Works before a pane is attached: it logs a warning and reports position 0, as getPosV() does.
int BasicScrollChild::getPosH() const {
    if (scrollPane == nullptr) {
        logWarningF("BasicScrollChild::getPosH(), scroll == nullptr");
        return 0;
    }
    return scrollPane->getPosH();
}

int BasicScrollChild::getPosV() const {
    if (scrollPane == nullptr) {
        logWarningF("BasicScrollChild::getPosV(), scroll == nullptr");
        return 0;
    }
    return scrollPane->getPosV();
}

}  // namespace vek

/*
 * Starts the GUI kernel and, unless declined, puts its configuration in the temporary folder.
 */
#include "DeskSupport.h"

#include "vek/plind/Vekron.h"

namespace vektest {

Desk::Desk(bool withAppNode) : gui({"plind_desktop_tests", "a.b"}) {
    if (!withAppNode) return;
    gui.withAppNode();
    gui.root->setFile(dir.filePath("config.xml"));
}

}  // namespace vektest

// Main of the suites that build their own application object (the GUI kernel is one): the
// common test environment without one. Children registered with VEK_TEST_CHILD still get a
// QApplication. No address reaches the desktop (DesktopUrls.h).
#include "DesktopUrls.h"
#include "Screens.h"
#include "TestMain.h"

int main(int argc, char** argv) {
    vektest::guardDesktopServices();
    vektest::setApplicationFactory(&vektest::makeGuiApplication);
    return vektest::testMain(argc, argv, false);
}

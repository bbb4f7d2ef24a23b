// Main of the GUI suites: the common test environment with a QApplication on the offscreen
// platform, for the suite and for its child processes; no address reaches the desktop
// (DesktopUrls.h).
#include "DesktopUrls.h"
#include "Screens.h"
#include "TestMain.h"

int main(int argc, char** argv) {
    vektest::guardDesktopServices();
    vektest::setApplicationFactory(&vektest::makeGuiApplication);
    return vektest::testMain(argc, argv, true);
}

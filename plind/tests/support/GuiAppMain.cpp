// Main of the GUI suites: the common test environment with a QApplication on the offscreen
// platform, for the suite and for its child processes.
#include "Screens.h"
#include "TestMain.h"

int main(int argc, char** argv) {
    vektest::setApplicationFactory(&vektest::makeGuiApplication);
    return vektest::testMain(argc, argv, true);
}

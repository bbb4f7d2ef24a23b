/*
 * Makes a QApplication, which keeps using argc by reference after construction.
 */
#include "TestMain.h"

#include <QApplication>

namespace vektest {

std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv) {
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace vektest

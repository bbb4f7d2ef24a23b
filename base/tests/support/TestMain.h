#pragma once
// The body of the common test main, for suites that build their own application object.

#include <memory>

class QCoreApplication;

namespace vektest {

// Builds the application object of the suite and of its children: a QCoreApplication unless a
// GUI suite's main sets a factory for a QApplication before calling testMain.
using AppFactory = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);
void setApplicationFactory(AppFactory factory);
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

// Fixed time zone and number format, a private HOME and XDG folders, the dispatch of
// child-process runs, then every test. With withApplication a QCoreApplication lives while
// the tests run; without, each test builds its own application object (kernels).
int testMain(int argc, char** argv, bool withApplication);

}  // namespace vektest

#pragma once
// The body of the common test main, for suites that build their own application object.

namespace vektest {

// Fixed time zone and number format, a private HOME and XDG folders, the dispatch of
// child-process runs, then every test. With withApplication a QCoreApplication lives while
// the tests run; without, each test builds its own application object (kernels).
int testMain(int argc, char** argv, bool withApplication);

}  // namespace vektest

// Common main of every test suite: the test environment with a QCoreApplication (TestMain.h).
#include "TestMain.h"

int main(int argc, char** argv) { return vektest::testMain(argc, argv, true); }

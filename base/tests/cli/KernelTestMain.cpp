// Main of the console kernel's suite: the common test environment without an application
// object, since every test builds its own kernel.
#include "TestMain.h"

int main(int argc, char** argv) { return vektest::testMain(argc, argv, false); }

#pragma once
// Fixture for tests that check log lines: a capture logger for the test, which ends at once when
// the logger could not be started.
#include "CaptureAppender.h"

#include <gtest/gtest.h>

namespace vektest {

class LoggedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(log.ok()); }

    CaptureLogger log;
};

}  // namespace vektest

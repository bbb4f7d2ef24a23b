#pragma once
// Waiting in tests for work done by other threads or delivered through the event loop.
#include <functional>

namespace vektest {

// Runs the calling thread's event loop until done() holds; false when it never did within
// timeoutMs.
bool processUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Polls without an event loop until done() holds; false when it never did within timeoutMs.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

}  // namespace vektest

#pragma once
// The desktop's and the shell's requests to end (SIGTERM, SIGINT) as a call in the GUI thread,
// so a program can quit the way its own quit does and keep its data.
#include "vek/BaseExport.h"

#include <functional>

namespace vek {

// The callback runs in the thread that installs it (its event loop must run) once per signal
// received. A second call replaces the callback. False when the signals could not be hooked.
VEK_BASE_EXPORT bool install_quit_signals(std::function<void()> callback);

// True once a quit signal arrived after the hook was installed, from the moment it arrived
// (before its callback ran), to the end of the process. The steps of a start ask it: the
// signal may have been taken by a box's own event loop, which it only ends.
VEK_BASE_EXPORT bool quit_signal_received();

}  // namespace vek

#pragma once
// Hand-over of work to the GUI thread (the thread of the application object).
#include "vek/BaseExport.h"

#include <functional>

namespace vek {

struct KernelEvents;

namespace qt {

// True without an application object; otherwise true in the application object's thread.
VEK_BASE_EXPORT bool is_Gui_Thread();

// From another thread: posts fn as a kernel event (the delay is not applied); in the GUI
// thread: a single-shot timer for a delay, else a direct call. The function is copied; a call
// on an object that may be gone must capture a guard (QPointer, weak token), not a raw pointer.
VEK_BASE_EXPORT void run_in_Gui_Thread(std::function<void()> fn, unsigned int delayMs);

// Posts a kernel event to the GUI thread, where it runs; the toolkit deletes it afterwards.
VEK_BASE_EXPORT void post_to_Gui_Thread(KernelEvents* event);

}  // namespace qt
}  // namespace vek

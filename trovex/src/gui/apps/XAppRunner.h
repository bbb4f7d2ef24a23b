#pragma once
// The end and the errors of directly started programs, passed on as one text to the output
// listeners (the main window shows it).
#include "vek/XEventListener.h"

#include <QString>

#include <functional>

namespace vek {
class XProcess;
}

namespace trovex {

class XAppRunner {
public:
    // Finish handler of a direct start: the output (or a notice) when showOutput was set at
    // the start, then the process goes.
    static void start_program(vek::XProcess* process, bool showOutput, bool crashed);
    // Error handler of a direct start.
    static void on_process_error();
    // The file a program names in its output with a line "$OUTPUT=path" (quotes dropped,
    // trimmed); empty when the text has none.
    static QString output_target(const QString& text);

    static vek::XEventListener<std::function<void(const QString&)>> listenerOutput;
    // The listeners get a text this long after the event that sends it (GUI thread).
    static constexpr unsigned int outputDelayMs = 100;
};

}  // namespace trovex

/*
 * Writes the start parameters of a test to the debug log: program, command, then each item
 * indented.
 */
#include "vek/StartTestParameter.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

void StartTestParameter::show(int indent) const {
    logDebugF(indent, "program: '$'", program);
    logDebugF(indent, "command: '$'", command);
    for (const CommandLineItem& item : items) logDebugF(indent + 4, "$: '$'", item.key, item.value);
}

}  // namespace vek

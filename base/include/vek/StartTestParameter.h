#pragma once
// How a context was started: program, command and the keys of the command line.
#include "vek/BaseExport.h"
#include "vek/CommandLine.h"

#include <QString>

#include <vector>

namespace vek {

struct VEK_BASE_EXPORT StartTestParameter {
    QString program;
    QString command;
    std::vector<CommandLineItem> items;

    // DEBUG lines: program and command at indent, one "key: 'value'" per item at indent + 4.
    void show(int indent) const;
};

}  // namespace vek

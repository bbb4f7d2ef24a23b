// The context "dirInfo": a timed recursive folder listing and a timed copy of it.
#include "vek/FormatHelpers.h"
#include "vek/VekTime.h"
#include "vek/XDirInfo.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"

#include <cstdint>
#include <memory>

namespace testTrovex {

namespace {

// Measures two steps with the same start and end variables and logs each result; without the
// "open" key it ends with the usage example instead.
int dirInfo(vek::KernelGUI& kernel) {
    kernel.addMustHaveKeys(QStringLiteral("open"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--open /data/myData"), QString());
    const QString open = kernel.getStringExt(QStringLiteral("open"), QString());
    vek::logDebugF(QStringLiteral("Recursive scan <<<") + open + QStringLiteral(">>>"));

    std::uint64_t start = vek::getMicroseconds();
    vek::XDirInfo copy;
    auto scanned = std::make_unique<vek::XDirInfo>();
    scanned->scan_dir(open);
    // Turned into text before the clock stops, so the first time covers the scan and the
    // formatting.
    const QString text = scanned->toString();
    std::uint64_t end = vek::getMicroseconds();
    vek::logDebugF(QStringLiteral("Recursive scan within:") +
                   vek::formatMicrosecond_as_Sec(end - start) + QStringLiteral(" sec, DirInfo:{") +
                   text + QStringLiteral("}"));

    start = vek::getMicroseconds();
    copy = *scanned;
    // The original is destroyed inside the timed span, so the second time covers the assignment
    // and the release. The copy is printed only afterwards, which shows that it stands without the
    // original and keeps its formatting out of the measurement.
    scanned.reset();
    end = vek::getMicroseconds();
    vek::logDebugF(QStringLiteral("Copy of DirInfo in ") +
                   vek::formatMicrosecond_as_Sec(end - start) + QStringLiteral(" sec, di:{") +
                   copy.toString() + QStringLiteral("}"));
    return 0;
}

vek::TestGuiContextAdder registerDirInfo(&dirInfo, QStringLiteral("dirInfo"), QString());

}  // namespace

}  // namespace testTrovex

// Fuzz target over the record "Config": the input is parsed as XML (data mode: no includes,
// no variables); when it gives a node, the settings read from it are written to a fresh record
// and read back, and both readings must agree on every stored field. Nothing may crash.
#include "gui/config/WinFinderConfig.h"

#include "vek/XNode.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Aborting is what makes the fuzzer keep the input as a crash, and unlike assert it still works in
// a build with NDEBUG. The field name printed first tells which comparison failed.
void check(bool ok, const char* field) {
    if (ok) return;
    std::fprintf(stderr, "config fuzz: %s differs after the round trip\n", field);
    std::abort();
}

// Reduces the entries to absolute paths, so two sets compare equal by path alone, whatever order
// their entries come in.
std::set<QString> folders(const trovex::WinFinderConfig::FolderSet& set) {
    std::set<QString> out;
    for (const QFileInfo& f : set) out.insert(f.absoluteFilePath());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The cap also keeps the cast of size to int below in range.
    if (size > 100000) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::unique_ptr<vek::XNode> node(
        vek::XNode::parseQByteArray(bytes, nullptr, vek::XmlParseMode::Data));
    // Input that gives no node is no failure, just nothing to compare.
    if (!node) return 0;
    trovex::WinFinderConfig first;
    // The input itself is never compared, only this reading of it: if 900 threads were read as 64,
    // the checks would compare 64 with 64 and pass.
    first.fromNode(node.get());
    // Starting from an empty node means second sees only what toNode wrote, so a field it left out
    // shows up as a difference unless it held the default.
    std::unique_ptr<vek::XNode> copy(vek::XNode::createRoot(QStringLiteral("Config"), QString()));
    first.toNode(copy.get());
    trovex::WinFinderConfig second;
    second.fromNode(copy.get());

    check(first.ext == second.ext, "ext");
    check(folders(first.filter) == folders(second.filter), "filter");
    check(first.sStartFolder == second.sStartFolder, "startFolder");
    check(first.sRootFolder == second.sRootFolder, "root");
    check(first.countThreads == second.countThreads, "countThreads");
    // Agreement alone would let a stable bad value through, such as 0 read twice; here 1 and 64
    // pass, 0 and 65 abort.
    check(first.countThreads >= 1 && first.countThreads <= 64, "countThreads range");
    check(first.filterBits == second.filterBits, "filterBits");
    check(first.scope == second.scope, "scope");
    check(first.HotkeyCyclePreviews == second.HotkeyCyclePreviews, "HotkeyCyclePreviews");
    check(first.fontSize == second.fontSize, "fontSize");
    check(first.fontSizeHexView == second.fontSizeHexView, "fontSizeHexView");
    check(first.li_pos == second.li_pos, "li_pos");
    check(first.max_file_size_auto_calc_checksums == second.max_file_size_auto_calc_checksums,
          "max_file_size_auto_calc_checksums");
    // The flags share one check, so a failure reports "flags" without telling which one differs.
    check(first.flagUseFilter == second.flagUseFilter &&
              first.flagTreeDirOnly == second.flagTreeDirOnly &&
              first.flagTreeDateSize == second.flagTreeDateSize &&
              first.flagTreeMouseOverInfo == second.flagTreeMouseOverInfo &&
              first.flagStatusBar == second.flagStatusBar &&
              first.flagConfirmQuit == second.flagConfirmQuit &&
              first.flag_trx_read_only == second.flag_trx_read_only &&
              first.flagRegEx == second.flagRegEx && first.flagRuler == second.flagRuler &&
              first.flagAutoWrap == second.flagAutoWrap &&
              first.flagUseStartFolder == second.flagUseStartFolder &&
              first.flagUseRootFolder == second.flagUseRootFolder &&
              first.flagPropAutoLoad == second.flagPropAutoLoad,
          "flags");
    return 0;
}

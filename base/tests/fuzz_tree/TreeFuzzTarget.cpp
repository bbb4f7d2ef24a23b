// Fuzz target over the readers of a tree's binary form: a memory block, compressed bytes (as
// given, and with a matching digest so the expander and the reader are reached) and base64
// text, all with the standard supporter. Damaged input must give an empty tree, never a
// crash or a hang; a tree that comes back must write and read again to the same bytes.
#include "vek/Logger.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const vek::XTypeSupporter& supporter() { return vek::XTypeSupporter::basicTypes(); }

void fail(const char* what, const QByteArray& input, const QByteArray& first,
          const QByteArray& second) {
    std::fprintf(stderr, "tree fuzz: %s\ninput <<<%s>>>\nfirst <<<%s>>>\nsecond <<<%s>>>\n", what,
                 input.toHex().constData(), first.toHex().constData(), second.toHex().constData());
    std::abort();
}

// A tree that was read writes a form that reads back to the same form.
void checkStable(const char* how, const vek::XTree& tree, const QByteArray& input) {
    if (tree.isEmpty()) return;
    const QByteArray first = tree.createByteArray(supporter());
    if (first.isEmpty()) fail(how, input, first, QByteArray());
    const vek::XTree again = vek::XTree::load(vek::XByteArray(first), supporter());
    const QByteArray second = again.createByteArray(supporter());
    if (first != second) fail(how, input, first, second);
    if (tree.calc_mem_size(supporter()) != std::uint64_t(first.size()))
        fail(how, input, first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vek::Logger::setLogLevel(0);  // log lines only slow the search
        return true;
    }();
    (void)quiet;
    if (size > 65536) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));

    const vek::XTree plain = vek::XTree::load(vek::XMem(input), supporter());
    checkStable("plain", plain, input);

    vek::XTree packed;
    if (packed.read_from_compressed_bytes(input, supporter()))
        checkStable("compressed", packed, input);
    else if (!packed.isEmpty())
        fail("failed compressed read left entries", input, QByteArray(), QByteArray());

    vek::XTree digested;
    if (digested.read_from_compressed_bytes(vek::MD5::md5_16(input) + input, supporter()))
        checkStable("digested", digested, input);
    else if (!digested.isEmpty())
        fail("failed digested read left entries", input, QByteArray(), QByteArray());

    const vek::XTree text =
        vek::XTree::create_tree_from_base64(QString::fromUtf8(input), supporter());
    checkStable("base64", text, input);
    return 0;
}

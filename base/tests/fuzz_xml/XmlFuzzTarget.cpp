// Fuzz target over the XML reader in data mode (the mode of files found by a search). Damaged
// XML must give null, never a crash or a hang; a tree that comes back is written, read again,
// and must be the same tree, and writing it again must give the same text.
#include "vek/Logger.h"
#include "vek/MD5.h"
#include "vek/XNode.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr unsigned int kPathCheckDepth = 32;

void fail(const char* what, const QByteArray& input, const QString& written) {
    std::fprintf(stderr, "xml fuzz: %s\ninput <<<%s>>>\nwritten <<<%s>>>\n", what,
                 input.toHex().constData(), written.toUtf8().constData());
    std::abort();
}

bool sameTree(const vek::XNode* a, const vek::XNode* b) {
    if (a->getType() != b->getType() || a->getText() != b->getText()) return false;
    if (a->keys() != b->keys()) return false;
    for (const QString& key : a->keys()) {
        if (a->getString(key, QString()) != b->getString(key, QString())) return false;
    }
    if (a->countChildren() != b->countChildren()) return false;
    for (unsigned int i = 0; i < a->countChildren(); ++i) {
        if (!sameTree(a->nodeAt(i), b->nodeAt(i))) return false;
    }
    return true;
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

    std::unique_ptr<vek::XNode> first(
        vek::XNode::parseQByteArray(input, nullptr, vek::XmlParseMode::Data));
    if (!first) return 0;

    const QString written = vek::XNode::saveNodeToString(first.get());
    std::unique_ptr<vek::XNode> second(
        vek::XNode::parseQByteArray(written.toUtf8(), nullptr, vek::XmlParseMode::Data));
    if (!second) fail("written tree does not read back", input, written);
    if (!sameTree(first.get(), second.get()))
        fail("tree changed by writing and reading", input, written);
    if (vek::XNode::saveNodeToString(second.get()) != written)
        fail("second write differs", input, written);
    if (first->getMD5(true) != second->getMD5(true)) fail("digest differs", input, written);

    // The text path of a node leads back to it when every step is the first of its type (and
    // name) among its siblings, and no name on the path holds "/" or "@", which a query cannot
    // express. The root's name is on the path too: a "/" in it splits its step in two.
    // The check walks the whole path of every node, so it is quadratic in the depth; nodes
    // below the first levels add no case of their own, and a deep nesting then stays quick.
    first->iterateTree([&](vek::XNode* node, unsigned int depth) {
        if (depth > kPathCheckDepth) return true;
        for (const vek::XNode* n = node; n != nullptr; n = n->parent()) {
            const QString name = n->getName();
            if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('@'))) return true;
            if (n->parent() == nullptr) break;
            for (const vek::XNode* sibling : n->parent()->children()) {
                if (sibling == n) break;
                if (sibling->getType() == n->getType() && (!n->hasName() || sibling->isName(name)))
                    return true;
            }
        }
        if (first->query(node->getQuery()) != node)
            fail("text path misses its node", input, written);
        return true;
    });
    first->query(QString::fromUtf8(input.left(64)));
    return 0;
}

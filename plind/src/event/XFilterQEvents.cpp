/*
 * Holds the settings for event debugging and moves them to and from an XML node. toNode packs the
 * output flags, the kind of list and the event types into a tree and stores it as base64 text in a
 * single attribute; fromNode unpacks it again. Both use the same keys, so changing one cuts off
 * settings that are already stored. Copies and moves go through load and store for the two atomic
 * fields.
 */
#include "vek/plind/event/XFilterQEvents.h"

#include "vek/Base64.h"
#include "vek/ExitHandling.h"
#include "vek/QtConversions.h"
#include "vek/XNode.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"

#include <algorithm>
#include <cstdint>

namespace vek {

namespace {
const QString keyBase64 = QStringLiteral("base64");
const QString keyDebugOutput = QStringLiteral("debugOutput");
const QString keyFlagWhiteList = QStringLiteral("flagWhiteList");
const QString keyTypes = QStringLiteral("TypeQEvents");
}  // namespace

// Each field is read on its own, so a copy made while another thread changes the source can mix
// old and new values.
XFilterQEvents::XFilterQEvents(const XFilterQEvents& other)
    : debugOutput(other.debugOutput.load()),
      flagWhiteList(other.flagWhiteList.load()),
      TypeQEvents(other.TypeQEvents) {}

// Only the type set is really moved; the source keeps its two atomic values.
XFilterQEvents::XFilterQEvents(XFilterQEvents&& other) noexcept
    : debugOutput(other.debugOutput.load()),
      flagWhiteList(other.flagWhiteList.load()),
      TypeQEvents(std::move(other.TypeQEvents)) {}

XFilterQEvents& XFilterQEvents::operator=(const XFilterQEvents& other) {
    if (&other == this) return *this;
    debugOutput.store(other.debugOutput.load());
    flagWhiteList.store(other.flagWhiteList.load());
    TypeQEvents = other.TypeQEvents;
    return *this;
}

XFilterQEvents& XFilterQEvents::operator=(XFilterQEvents&& other) noexcept {
    if (&other == this) return *this;
    debugOutput.store(other.debugOutput.load());
    flagWhiteList.store(other.flagWhiteList.load());
    TypeQEvents = std::move(other.TypeQEvents);
    return *this;
}

void XFilterQEvents::fromNode(XNode* node) {
    if (node == nullptr) nullPointerHandling(__FILE__, 53, QStringLiteral("nQEventsDebug == NULL"));
    // A node without the attribute leaves the settings as they are.
    if (!node->hasAttribute(keyBase64)) {
        logDebugF("EventFilter::~from_node");
        return;
    }
    // The node comes from the configuration file: text that is no tree changes nothing.
    XTree tree;
    const QByteArray bytes = qt::fromString(base64_decode(node->getString(keyBase64, QString())));
    // Unreadable bytes and an empty tree are treated alike, and the check comes before any field
    // is touched, so the old settings survive whole.
    if (!tree.read_from_compressed_bytes(bytes, XTypeSupporter::basicTypes()) || tree.isEmpty()) {
        logWarningF(
            "XFilterQEvents::fromNode, attribute 'base64' of <$> holds no settings, "
            "kept as they were",
            node->getQuery());
        return;
    }
    // Once the tree has been read, a missing key doesn't keep the old value: the flags become 0
    // and the list kind becomes false, a black list.
    debugOutput = tree.get<std::int32_t>(keyDebugOutput, 0);
    flagWhiteList = tree.get<bool>(keyFlagWhiteList, false);
    if (const XTreeArray* types = tree.getPointer<XTreeArray>(keyTypes)) {
        const std::int32_t* values = types->getArrayAs<std::int32_t>();
        if (values != nullptr && types->size() > 0) {
            // Cleared first, so the loaded types replace the old ones instead of joining them.
            TypeQEvents.clear();
            for (std::uint64_t i = 0; i < types->size(); ++i) TypeQEvents.insert(values[i]);
        }
    }
    logDebugF("EventFilter::~from_node");
}

void XFilterQEvents::toNode(XNode* node) const {
    if (node == nullptr) nullPointerHandling(__FILE__, 14, QStringLiteral("nQEventsDebug == NULL"));
    logDebugF("EventFilter::toNode");
    XTree tree;
    tree.set<std::int32_t>(keyDebugOutput, debugOutput.load());
    tree.set<bool>(keyFlagWhiteList, flagWhiteList.load());
    XTreeArray array;
    // Sized from the set, so the copy below fills the array exactly.
    std::int32_t* values = array.createArray<std::int32_t>(TypeQEvents.size());
    std::copy(TypeQEvents.begin(), TypeQEvents.end(), values);
    XVal value;
    value.setValMove(std::move(array));
    // The array is moved into the value, and the value into the tree below, so neither may be used
    // afterwards.
    value.setCategory(CAT_ARRAY);
    tree.getMap()[keyTypes] = std::move(value);
    // The types were put straight into the map, so the parents are set here, once the tree is
    // complete and before it is written out.
    tree.set_parent_recursive();
    tree.show(XTypeSupporter::basicTypes(), 0, QString(), false, -1);
    node->setString(keyBase64, tree.create_string_base64(XTypeSupporter::basicTypes()));
    logDebugF("EventFilter::~toNode");
}

}  // namespace vek

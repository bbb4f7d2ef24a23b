/*
 * Keeps a record's attributes as text in one map sorted by key, which the lookups, copies and text
 * forms here all work on. Writes go through setString, which refuses an empty key, and reads
 * through getString, which falls back to a default only when the key is missing. Name, enabled and
 * visible are plain attributes under fixed keys, so they are copied and printed with the rest. The
 * text forms share one loop and differ only in the small writer they pass to it.
 */
#include "vek/XRecord.h"

#include "vek/Base64.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QProcessEnvironment>

#include <utility>

namespace vek {

namespace {
QString nameKey() { return QStringLiteral("name"); }
}  // namespace

XRecord::XRecord() = default;

XRecord::XRecord(const XRecord& other) : AbstractXRecord(other), map_(other.map_) {}

XRecord::XRecord(XRecord&& other) noexcept
    : AbstractXRecord(std::move(other)), map_(std::move(other.map_)) {
    // Moving the base part above leaves other.map_ untouched until it is moved itself. The clear
    // then makes sure the source ends up empty, whatever the map's move left in it.
    other.map_.clear();
}

XRecord& XRecord::operator=(const XRecord& other) {
    map_ = other.map_;
    return *this;
}

XRecord& XRecord::operator=(XRecord&& other) noexcept {
    // Without this test, moving a record onto itself would end in the clear below and lose every
    // attribute.
    if (this != &other) {
        map_ = std::move(other.map_);
        other.map_.clear();
    }
    return *this;
}

XRecord::~XRecord() = default;

// ---- presence ------------------------------------------------------------------------------

quint32 XRecord::countAttributes() const { return static_cast<quint32>(map_.size()); }
bool XRecord::hasAttributes() const { return countAttributes() != 0; }
bool XRecord::hasAttribute(const QString& key) const { return map_.contains(key); }
bool XRecord::hasKey(const QString& key) const { return map_.contains(key); }
bool XRecord::isEmpty() const { return map_.isEmpty(); }
void XRecord::clear() { map_.clear(); }

// The map's firstKey needs at least one entry, so an empty record answers with an empty string.
// Otherwise it is the smallest key in sort order, not the one set first.
QString XRecord::firstKey() const { return hasAttributes() ? map_.firstKey() : QString(); }

// ---- raw text ------------------------------------------------------------------------------

QString XRecord::getString(const QString& key, const QString& def) const {
    if (!hasKey(key)) return def;
    // A value that is present but empty is returned as such, not replaced by def.
    return map_.value(key);
}

void XRecord::setString(const QString& key, const QString& value) {
    if (key.isEmpty()) {
        logWarningF("XRecord::setString, key == ''");
        return;
    }
    // An existing value under the same key is replaced.
    map_.insert(key, value);
}

// A missing attribute is created with the default, so reading can change the record. With an empty
// key nothing is stored, yet def is still returned.
QString XRecord::getSetString(const QString& key, const QString& def) {
    if (hasAttribute(key)) return getString(key, def);
    setString(key, def);
    return def;
}

// A missing attribute never equals any text, not even the empty one.
bool XRecord::isString(const QString& key, const QString& text) const {
    return hasAttribute(key) && getString(key, QString()) == text;
}

// ---- flags ---------------------------------------------------------------------------------

void XRecord::setName(const QString& name) { setString(nameKey(), name); }

// An empty name counts as no name, so isName is false for an empty argument even when the
// attribute exists.
bool XRecord::hasName() const {
    return hasAttribute(nameKey()) && !getString(nameKey(), QString()).isEmpty();
}

QString XRecord::getName() const { return hasName() ? getString(nameKey(), QString()) : QString(); }

bool XRecord::isName(const QString& name) const { return hasName() && getName() == name; }

void XRecord::setEnabled(bool on) { setBool(QStringLiteral("enabled"), on); }

bool XRecord::isEnabled(bool def) const { return getBool(QStringLiteral("enabled"), def); }

void XRecord::setVisible(bool on) { setBool(QStringLiteral("visible"), on); }

bool XRecord::isVisible(bool def) const { return getBool(QStringLiteral("visible"), def); }

// The attributes stay as they are; clear is the call that removes them.
void XRecord::reset() { logDebugF("XRecord::reset"); }

// ---- copy and environment ------------------------------------------------------------------

void XRecord::copyAttributesTo(AbstractXRecord* target) const {
    // The target must be another record: it is cleared before map_ is read, so copying onto itself
    // would leave nothing to copy.
    if (target == nullptr) VEK_NULL_FATAL(QStringLiteral("table == NULL"));
    // Only the attributes go: a derived record's clear may mean more (a node's empties its
    // child list and keeps its attributes).
    if (auto* record = dynamic_cast<XRecord*>(target))
        record->XRecord::clear();
    else
        target->clear();
    if (!hasAttributes()) return;
    for (auto it = map_.cbegin(); it != map_.cend(); ++it) {
        // Leaving out an empty name changes no answer of hasName or getName on the target.
        if (it.key() == nameKey() && it.value().isEmpty()) continue;
        target->setString(it.key(), it.value());
    }
}

// Adds to what is already there: variables replace attributes of the same key, and other
// attributes stay.
void XRecord::fromEnvironment() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys()) setString(name, env.value(name));
}

// ---- text forms ----------------------------------------------------------------------------

void XRecord::attributesLoop(
    const std::function<void(QString&, const QString&, const QString&, bool)>& writer,
    QString& out) const {
    const quint32 count = countAttributes();
    quint32 index = 0;
    // The flag is true for the final attribute alone, so a writer can leave off the separator.
    // With three attributes, index + 1 runs 1, 2, 3 against a count of 3. An empty record never
    // calls the writer.
    for (auto it = map_.cbegin(); it != map_.cend(); ++it, ++index)
        writer(out, it.key(), it.value(), index + 1 == count);
}

// Two attributes give: a: '1', b: '2'. Quotes inside a value are not escaped.
QString XRecord::toStringAttributes() const {
    QString out;
    attributesLoop(
        [](QString& o, const QString& key, const QString& value, bool last) {
            o += key + QStringLiteral(": '") + value + QLatin1Char('\'');
            if (!last) o += QStringLiteral(", ");
        },
        out);
    return out;
}

// Two attributes give: a=1 b=2. Values go out as they stand, without quotes.
QString XRecord::toStringEnv() const {
    QString out;
    attributesLoop(
        [](QString& o, const QString& key, const QString& value, bool last) {
            o += key + QLatin1Char('=') + value;
            if (!last) o += QLatin1Char(' ');
        },
        out);
    return out;
}

// Two attributes give: --a 1 --b 2. Here too values are not quoted.
QString XRecord::toStringCmd() const {
    QString out;
    attributesLoop(
        [](QString& o, const QString& key, const QString& value, bool last) {
            o += QStringLiteral("--") + key + QLatin1Char(' ') + value;
            if (!last) o += QLatin1Char(' ');
        },
        out);
    return out;
}

// Begins with a comma, for example ", attributes:1, {a: '1'}", so it reads as the continuation of
// a text before it.
QString XRecord::toString() const {
    return QStringLiteral(", attributes:") + QString::number(countAttributes()) +
           QStringLiteral(", {") + toStringAttributes() + QLatin1Char('}');
}

QString XRecord::realTypeAsString() const { return QStringLiteral("XRecord"); }

void XRecord::showContents(unsigned int indent, unsigned int level,
                           const KeyValueFormatter&) const {
    logMessageF(level, indent, "$, $ attributes", realTypeAsString(), countAttributes());
    for (auto it = map_.cbegin(); it != map_.cend(); ++it) {
        // By convention a key ending in "64" holds Base64 text. It is decoded for the log only;
        // the stored value does not change.
        const QString value =
            it.key().endsWith(QStringLiteral("64")) ? base64_decode(it.value()) : it.value();
        logMessageF(level, indent + 4, "$: '$'", it.key(), value);
    }
}

}  // namespace vek

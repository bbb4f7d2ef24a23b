/*
 * Lets code fill, read and list an attribute record without knowing its concrete class. Values go
 * in through typed setters and come back through typed getters that take a fallback from the
 * caller. The interface declares no storage of its own, so how keys are held and ordered is up to
 * the implementing class. The one shared object is the static formatter, which fits the formatter
 * parameter of the listing call.
 */
#pragma once
// The interface of an attribute record: an ordered set of text attributes, each a unique key
// with a text value. Typed values are stored as their text forms.
#include "vek/BaseExport.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace vek {

struct VEK_BASE_EXPORT AbstractXRecord {
    // Formats one attribute (key, value) for a listing.
    using KeyValueFormatter = std::function<QString(const QString&, const QString&)>;
    // "key: 'value'"
    static KeyValueFormatter kvAsString;

    // Declaring the copy and move constructors suppresses the implicit default constructor, so it
    // is requested here; the declared destructor would likewise suppress the implicit moves.
    AbstractXRecord() = default;
    AbstractXRecord(const AbstractXRecord&) = default;
    AbstractXRecord(AbstractXRecord&&) = default;
    AbstractXRecord& operator=(const AbstractXRecord&) = default;
    AbstractXRecord& operator=(AbstractXRecord&&) = default;

    virtual void showContents(unsigned int indent, unsigned int level,
                              const KeyValueFormatter& formatter) const = 0;
    virtual QString toString() const = 0;
    virtual QString toStringAttributes() const = 0;
    virtual QString realTypeAsString() const = 0;

    virtual void setBool(const QString& key, bool value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    // The argument is narrowed before the record sees it: 70000 passed here arrives as 4464 (70000
    // - 65536).
    virtual void setShort(const QString& key, qint16 value) = 0;
    virtual void setInt(const QString& key, qint32 value) = 0;
    virtual void setUInt(const QString& key, quint32 value) = 0;
    virtual void setLong(const QString& key, qint64 value) = 0;
    virtual void setULong(const QString& key, quint64 value) = 0;
    virtual void setFloat(const QString& key, float value) = 0;
    virtual void setDouble(const QString& key, double value) = 0;

    // The result alone cannot tell a stored value equal to def from def handed back, so a caller
    // that needs the difference must ask about the key separately.
    virtual QString getString(const QString& key, const QString& def) const = 0;
    virtual qint16 getShort(const QString& key, qint16 def) const = 0;
    virtual qint32 getInt(const QString& key, qint32 def) const = 0;
    virtual quint32 getUInt(const QString& key, quint32 def) const = 0;
    virtual qint64 getLong(const QString& key, qint64 def) const = 0;
    // A negative default converts to unsigned, so -1 becomes 18446744073709551615.
    virtual quint64 getULong(const QString& key, quint64 def) const = 0;
    virtual float getFloat(const QString& key, float def) const = 0;
    virtual double getDouble(const QString& key, double def) const = 0;

    virtual quint32 countAttributes() const = 0;
    virtual bool hasAttributes() const = 0;
    virtual bool hasAttribute(const QString& key) const = 0;
    virtual bool isString(const QString& key, const QString& text) const = 0;
    virtual bool hasKey(const QString& key) const = 0;
    virtual void setName(const QString& name) = 0;
    virtual bool isName(const QString& name) const = 0;
    virtual QString getName() const = 0;
    virtual bool hasName() const = 0;
    virtual bool isEnabled(bool def) const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual void clear() = 0;
    virtual bool isEmpty() const = 0;

protected:
    // Records are deleted through their own classes, never through this interface.
    ~AbstractXRecord() = default;
};

}  // namespace vek

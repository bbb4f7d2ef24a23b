#pragma once
// Knows how each value type of a tree is written to and read from the binary form, and how
// arrays are shown as text. Programs derive their own supporter to add record types derived
// from XTree; the per-type functions of the simple types are shared by all supporters.
#include "vek/BaseExport.h"
#include "vek/NameAble.h"
#include "vek/XTypeSet.h"

#include <QString>

#include <cstdint>

namespace vek {

class XDataStream;
class XTree;
class XTreeArray;
class XVal;

class VEK_BASE_EXPORT XTypeSupporter : public NameAble {
public:
    // Named "Standard", with the standard registry; the first supporter of the process fills
    // the shared function mapper.
    XTypeSupporter();
    XTypeSupporter(const XTypeSupporter& other);
    XTypeSupporter& operator=(const XTypeSupporter& other);
    ~XTypeSupporter() override;

    using NameAble::toString;

    // The process-wide standard supporter.
    static const XTypeSupporter& basicTypes();

    bool hasType(const QString& name) const { return types_.contains(name); }
    bool isSimpleType(const QString& name) const { return types_.isTypeSimple(name); }
    bool isTreeType(const QString& name) const { return types_.isTypeTree(name); }
    bool isArrayType(const QString& name) const { return types_.isTypeArray(name); }
    bool isLink(const QString& name) const { return types_.isTypeLink(name); }
    void showKnownTypes(unsigned int indent) const { types_.showTypes(indent); }

    // Type and count of an array whose element type the registry holds; empty otherwise.
    virtual QString arrayAsString(const XTreeArray& array) const;
    // Logs the elements (DEBUG); false for element types without a text form.
    virtual bool showArray(const XTreeArray& array, unsigned int indent) const;
    // The elements as text (first and last 5 of longer arrays); empty for other types.
    virtual QString toString(const XTreeArray& array) const;

    // The text form of a simple value; empty (logged) for arrays and trees.
    QString valueText(const XVal& value) const { return val_simpleType_as_String(value); }

protected:
    friend class XDataStream;
    friend class XTree;

    virtual bool writeVal(XDataStream& stream, const XVal& value) const;
    virtual bool readVal(XDataStream& stream, const QString& typeName, XVal& value) const;
    virtual bool readTreeArray(XDataStream& stream, const QString& elementType, XVal& value,
                               std::uint64_t count) const;
    virtual QString val_simpleType_as_String(const XVal& value) const;
    virtual bool writeArray(XDataStream& stream, const XTreeArray& array) const;
    virtual bool readArray(XDataStream& stream, const QString& elementType, std::uint64_t count,
                           XVal& value) const;
    virtual bool writeTree(XDataStream& stream, const XVal& value) const;
    virtual bool readTree(XDataStream& stream, XVal& value, const QString& typeName) const;

    // Whether writeVal can write the value at all: it has a payload and a type this supporter
    // knows. Values that fail are left out of a tree body.
    virtual bool canWrite(const XVal& value) const;

    // Adds a program's record type (category index 1, tree).
    bool _addType(const QString& name, std::uint32_t category);

private:
    class Registry : public XTypeSet {
    public:
        using XTypeSet::_addType;
    };
    Registry types_;
};

}  // namespace vek

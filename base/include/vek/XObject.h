#pragma once
// The polymorphic base of the value tree's objects: trees, arrays and links. Each knows its
// parent (never owned) and can be named by its path from the root.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"

#include <QString>

#include <atomic>
#include <cstdint>

QT_FORWARD_DECLARE_CLASS(QTextStream)

namespace vek {

class XTree;
class XTypeSupporter;

// Value categories; also the first byte of every value in the binary form.
enum XCategory : std::uint8_t {
    CAT_SIMPLE = 1,
    CAT_TREE = 2,
    CAT_ARRAY = 3,
    CAT_LINK = 4,
};

class VEK_BASE_EXPORT XObject {
public:
    XObject();
    XObject(const XObject& other);  // flags and parent
    XObject& operator=(const XObject& other);
    virtual ~XObject();

    virtual QString toString(const XTypeSupporter& supporter) const;
    virtual std::uint8_t category() const;
    virtual XTree* getTree(const QString& key);
    // The tree, array or link that the key names below this object; null when none.
    virtual XObject* objectByKey(const QString& key);
    // The key under which this object holds the child; empty when it holds none.
    virtual QString keyOf(const XObject* child) const;
    // Keys from the root, each after a "/"; empty for a root.
    virtual QString path() const;
    virtual void show(const XTypeSupporter& supporter, unsigned int indent, const QString& title,
                      bool isLink, int index) const;
    virtual void toStream(QTextStream& stream, const XTypeSupporter& supporter, unsigned int indent,
                          const QString& title, bool isLink, int index) const;

    XObject* parent() const { return parent_; }
    // A null parent is a broken invariant and ends the process.
    void setParent(XObject* parent);
    XObject* rootObject() const;
    bool isRoot() const { return parent_ == nullptr; }
    unsigned int level() const;
    bool hasSameRoot(const XObject* other) const;

    AtomicBits& objectFlags() { return flags_; }
    const AtomicBits& objectFlags() const { return flags_; }

    static const QString str_XObject;
    static std::atomic<bool> atomicFlagDebug;
    static bool is_debug() { return atomicFlagDebug.load(); }
    static void set_debug(bool on) { atomicFlagDebug.store(on); }

protected:
    void _swapObject(XObject& other);
    // Moves and swaps of the derived classes change parents without the null check.
    void _setParentUnchecked(XObject* parent) { parent_ = parent; }

private:
    AtomicBits flags_;
    XObject* parent_ = nullptr;
};

}  // namespace vek

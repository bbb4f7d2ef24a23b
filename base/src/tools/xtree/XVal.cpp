/*
 * Holds one value of a type known only at run time: a raw pointer, its type name and category, and
 * a destructor object that can dispose of it. Ownership is exclusive, so a move takes the pointer
 * and the destructor and leaves the source without a payload. An old payload must go through
 * _release before _adopt stores the next, because _adopt overwrites the fields without freeing
 * anything. The count functions work directly on the payload's bytes and refuse a payload that is
 * not plain memory.
 */
#include "vek/XVal.h"

#include "vek/ExitHandling.h"
#include "vek/XDestructor.h"
#include "vek/inline/Logger_inline.h"

#include <cstring>
#include <utility>

namespace vek {

bool XVal::flagDebug = false;

XVal::XVal() = default;

// Clearing destruct_ in the source leaves a single owner to kill the payload. The type name and
// category are only copied, so the emptied source still reports them.
XVal::XVal(XVal&& other) noexcept
    : type_(other.type_),
      val_(std::exchange(other.val_, nullptr)),
      category_(other.category_),
      destruct_(std::exchange(other.destruct_, nullptr)),
      object_(std::exchange(other.object_, false)),
      plainBytes_(std::exchange(other.plainBytes_, 0)) {}

XVal& XVal::operator=(XVal&& other) noexcept {
    // Without this test a self-move would destroy the payload and then keep a pointer to it.
    if (this == &other) return *this;
    if (flagDebug) logTestF("XVal::operator= MOVE");
    if (destruct_ != nullptr) {
        if (flagDebug) logTestF("XVal::operator= MOVE - destruct !");
        if (val_ != nullptr) destruct_->kill();
        delete destruct_;
    }
    type_ = other.type_;
    category_ = other.category_;
    val_ = std::exchange(other.val_, nullptr);
    destruct_ = std::exchange(other.destruct_, nullptr);
    object_ = std::exchange(other.object_, false);
    plainBytes_ = std::exchange(other.plainBytes_, 0);
    return *this;
}

XVal::~XVal() {
    if (flagDebug) logTestF("XVal::~XVal, destruction start_global");
    // kill needs the helper and so comes before its delete. Without a helper the payload is not
    // freed here.
    if (destruct_ != nullptr) {
        if (val_ != nullptr) {
            if (flagDebug) logTestF("XVal::~XVal, DESTRUCT");
            destruct_->kill();
        }
        delete destruct_;
    }
    if (flagDebug) logTestF("XVal::~XVal, destruction finished");
}

bool XVal::isSamePointer(const void* p) const {
    // A null p would equal the val_ of an empty value, so it is reported before the comparison.
    if (p == nullptr) VEK_NULL_FATAL(QStringLiteral("pMem == NULL"));
    return p == val_;
}

QString XVal::categoryToString(std::uint8_t category) {
    switch (category) {
    case CAT_SIMPLE: return QStringLiteral("SIMPLE");
    case CAT_TREE: return QStringLiteral("TREE");
    case CAT_ARRAY: return QStringLiteral("ARRAY");
    case CAT_LINK: return QStringLiteral("LINK");
    default: return QStringLiteral("UNKNOWN-CATEGORY");
    }
}

namespace {
// A word read from or written over anything else would run past a small payload or into the
// pointers of an object (a text's data, an array's own count and elements). Else the ERROR
// line names the cause.
bool hasCountWord(const void* val, std::size_t plainBytes, const QString& type,
                  const char* caller) {
    if (val == nullptr) {
        logErrorF("$, pVal == nullptr", caller);
        return false;
    }
    // Zero plain bytes marks a payload that must not be treated as raw memory.
    if (plainBytes == 0) {
        logErrorF("$, payload of type '$' is no plain bytes", caller, type);
        return false;
    }
    if (plainBytes < sizeof(std::uint32_t)) {
        logErrorF("$, payload of type '$' has $ bytes, less than a 32-bit count", caller, type,
                  plainBytes);
        return false;
    }
    return true;
}
}  // namespace

std::uint32_t XVal::countElements() const {
    std::uint32_t n = 0;
    if (!hasCountWord(val_, plainBytes_, type_, "XVal::countElements")) return 0;
    // The count is the first four bytes of the payload in native byte order. memcpy makes no
    // demand on the alignment of val_.
    std::memcpy(&n, val_, sizeof(n));
    return n;
}

void XVal::setCountElements(std::uint32_t n) {
    if (!hasCountWord(val_, plainBytes_, type_, "XVal::setCountElements")) return;
    std::memcpy(val_, &n, sizeof(n));
}

void XVal::_release(const char* traceLine) {
    if (destruct_ != nullptr) {
        if (flagDebug) logErrorF(traceLine);
        if (val_ != nullptr) destruct_->kill();
        delete destruct_;
        destruct_ = nullptr;
    }
    // The type name and category stay. With the rest cleared, a second call finds nothing to free.
    val_ = nullptr;
    object_ = false;
    plainBytes_ = 0;
}

// Takes over the payload and its destroyer. The category is not set here, so the caller has to do
// that.
void XVal::_adopt(void* payload, bool isObject, XDestructor* destroyer, const QString& type,
                  std::size_t plainBytes) {
    val_ = payload;
    plainBytes_ = plainBytes;
    object_ = isObject;
    destruct_ = destroyer;
    type_ = type;
}

}  // namespace vek

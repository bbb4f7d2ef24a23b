/*
 * Saves an enum value as a number in a child node named after the enum, and reads it back within
 * the range the derived class gives.
 */
#include "vek/plind/BaseEnum.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"

namespace vek {

BaseEnum::~BaseEnum() = default;

void BaseEnum::fromXNode(XNode* nParent) {
    if (nParent == nullptr)
        nullPointerHandling("plind/src/components/helpers/BaseEnum", 21,
                            QStringLiteral("nParent == NULL"));
    XNode* child = nParent->getCreateNode(enumName(), QString());
    // Without a child node the value starts as 0 and still passes the clamp below, so a minimum of
    // 1 gives 1.
    int v = child != nullptr ? child->getInt(QStringLiteral("value"), 0) : 0;
    if (v < minimum()) {
        v = minimum();
    } else if (v > maximum()) {
        v = maximum();
    }
    setValue(v);
}

void BaseEnum::toXNode(XNode* nParent) const {
    if (nParent == nullptr)
        nullPointerHandling("plind/src/components/helpers/BaseEnum", 38,
                            QStringLiteral("nParent == NULL"));
    // The name is the derived class's answer; asking it changes nothing.
    XNode* child = nParent->getCreateNode(const_cast<BaseEnum*>(this)->enumName(), QString());
    if (child != nullptr) child->setInt(QStringLiteral("value"), value());
}

void BaseEnum::iterateStrings(std::function<void(QString)> fn) {
    // Both ends are included; a minimum above the maximum produces no calls.
    const int last = maximum();
    for (int v = minimum(); v <= last; ++v) {
        fn(valueName(v));
        if (v == last) break;  // no overflow at INT_MAX
    }
}

}  // namespace vek

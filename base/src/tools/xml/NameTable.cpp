#include "NameTable.h"

#include <QHash>

namespace vek {

namespace {

// A document with more distinct names than this is not a tree of a few element kinds; its
// names are kept as they come.
constexpr std::size_t MAX_NAMES = 1 << 14;
constexpr int MAX_NAME_LENGTH = 128;

}  // namespace

QString NameTable::get(QStringView text) {
    if (text.isEmpty() || text.size() > MAX_NAME_LENGTH) return text.toString();
    if (slots_.empty()) slots_.resize(256);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = qHash(text) & mask;; i = (i + 1) & mask) {
        QString& slot = slots_[i];
        if (slot.isNull()) {
            if (used_ >= MAX_NAMES) return text.toString();
            slot = text.toString();
            ++used_;
            if (used_ * 2 > slots_.size()) {
                const QString shared = slot;
                grow();
                return shared;
            }
            return slot;
        }
        if (QStringView(slot) == text) return slot;
    }
}

void NameTable::grow() {
    std::vector<QString> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (QString& name : old) {
        if (name.isNull()) continue;
        std::size_t i = qHash(QStringView(name)) & mask;
        while (!slots_[i].isNull()) i = (i + 1) & mask;
        slots_[i] = std::move(name);
    }
}

}  // namespace vek

/*
 * Hash and equality functors that identify a file by its absolute path text.
 */
#include "vek/QHashString.h"

#include <QFileInfo>
#include <QHash>
#include <QString>

namespace vek {

std::size_t QHashString::operator()(const QString& text) const noexcept { return qHash(text, 0); }

std::size_t QHashFileInfo::operator()(const QFileInfo& info) const noexcept {
    // Paths differing only in case, "/A" and "/a", share a hash but still compare unequal.
    return qHash(info.absoluteFilePath().toLower(), 0);
}

bool QEqualFileInfo::operator()(const QFileInfo& a, const QFileInfo& b) const {
    return a.absoluteFilePath() == b.absoluteFilePath();
}

}  // namespace vek

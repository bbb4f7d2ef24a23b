#pragma once
// Small free helpers: aspect-keeping rectangle and writing bytes to a file.
#include "vek/BaseExport.h"

class QByteArray;
class QRectF;
class QString;

namespace vek {

// The largest rectangle with the aspect of source inside target, at target's top-left corner.
VEK_BASE_EXPORT QRectF getRectFAspect(const QRectF& source, const QRectF& target);
// True only when every byte is stored; the file is replaced whole or stays as it was.
VEK_BASE_EXPORT bool writeByteArrayToFile(const QByteArray& bytes, const QString& path);

}  // namespace vek

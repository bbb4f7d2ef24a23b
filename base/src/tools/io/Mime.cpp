/*
 * Looks up MIME types by file extension and extensions by MIME type in one table filled by the
 * constructor.
 */
#include "vek/Mime.h"

namespace vek {

Mime::Mime() : defaultType(QStringLiteral("application/octet-stream")) {
    table.insert(QStringLiteral("htm"), QStringLiteral("text/html"));
    table.insert(QStringLiteral("html"), QStringLiteral("text/html"));
    table.insert(QStringLiteral("css"), QStringLiteral("text/html"));
    table.insert(QStringLiteral("txt"), QStringLiteral("text/html"));
    table.insert(QStringLiteral("ico"), QStringLiteral("image/x-icon"));
    table.insert(QStringLiteral("gif"), QStringLiteral("image/gif"));
    table.insert(QStringLiteral("png"), QStringLiteral("image/png"));
    table.insert(QStringLiteral("jpg"), QStringLiteral("image/jpeg"));
    table.insert(QStringLiteral("jpeg"), QStringLiteral("image/jpeg"));
    table.insert(QStringLiteral("zip"), QStringLiteral("application/zip"));
    table.insert(QStringLiteral("gz"), QStringLiteral("application/x-gzip"));
}

// The result is a writable reference. For an unknown extension it refers to defaultType, so
// assigning through it changes the answer for all unknown extensions and adds no entry.
QString& Mime::operator[](const QString& extension) {
    auto it = table.find(extension);
    return it == table.end() ? defaultType : it.value();
}

// Searches the values one by one. Several extensions share a type, and the first one in table
// order is returned; an unknown type gives a null string.
QString Mime::mimeToExtension(const QString& mime) const {
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.value() == mime) return it.key();
    return QString();
}

}  // namespace vek

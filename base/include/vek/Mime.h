#pragma once
// File extension to the MIME type of a "Content-Type" field, and back.
#include "vek/BaseExport.h"

#include <QMap>
#include <QString>

namespace vek {

struct VEK_BASE_EXPORT Mime {
    QString defaultType;             // for unknown extensions
    QMap<QString, QString> table;    // extension without dot -> type, case-sensitive

    Mime();

    // The stored type; for an unknown extension the default type itself, so writing through
    // that reference changes what every later miss gives.
    QString& operator[](const QString& extension);
    // The first extension in key order with that type; empty when none.
    QString mimeToExtension(const QString& mime) const;
};

}  // namespace vek

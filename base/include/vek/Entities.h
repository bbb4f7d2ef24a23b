#pragma once
// Numeric character entities ("&#228;") for HTML pages.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

// Every UTF-16 unit above 128 and every unit listed in extra becomes "&#code;".
VEK_BASE_EXPORT QString encode_entities(const QString& text, const QString& extra = QString());
VEK_BASE_EXPORT QString encode_char(QChar c);
// Decimal entities only; "&#x41;" and "&amp;" stay.
VEK_BASE_EXPORT QString decode_entities(const QString& text);

}  // namespace vek

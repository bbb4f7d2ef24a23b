#pragma once
// GoogleTest prints toolkit texts and colours readably in failure messages.
#include <QColor>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QColor& color, std::ostream* os) {
    *os << (color.isValid() ? color.name(QColor::HexArgb).toStdString() : std::string("invalid"));
}

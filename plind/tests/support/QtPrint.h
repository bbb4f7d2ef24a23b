/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
 * namespace like the Qt types.
 */
#pragma once
// Readable GoogleTest output for toolkit values in failed expectations.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ',' << p.y() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }
// Alpha comes first: opaque red prints as "#ffff0000".
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << (c.isValid() ? c.name(QColor::HexArgb).toStdString() : std::string("invalid"));
}

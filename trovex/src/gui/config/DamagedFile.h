#pragma once
// Keeping a user's file that could not be read, so that a later save of the clean default
// never replaces what it held.
#include <QFileInfo>
#include <QString>

namespace trovex {

// Copies a regular, non-empty file aside as "<name>.damaged" (an older copy is replaced) and
// logs one WARN naming both; who names the caller in that line. False when nothing was copied.
bool set_aside_damaged(const QFileInfo& file, const char* who);

}  // namespace trovex

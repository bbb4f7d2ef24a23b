#pragma once
// Marks the classes and functions that the library "base" exports to plind, trovex and tests.
#include <QtCore/qglobal.h>

#if defined(VEK_BASE_BUILD)
#define VEK_BASE_EXPORT Q_DECL_EXPORT
#else
#define VEK_BASE_EXPORT Q_DECL_IMPORT
#endif

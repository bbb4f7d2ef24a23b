#pragma once
// Marks the classes and functions that the library "plind" exports to trovex and tests.
#include <QtCore/qglobal.h>

#if defined(VEK_PLIND_BUILD)
#define VEK_PLIND_EXPORT Q_DECL_EXPORT
#else
#define VEK_PLIND_EXPORT Q_DECL_IMPORT
#endif

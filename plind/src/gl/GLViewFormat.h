#pragma once
// The surface format both OpenGL views ask for.
#include <QSurfaceFormat>

namespace vek {

// The default format with at least OpenGL 2.1 in the compatibility profile: the toolkit's
// default asks for 2.0, and some platforms then report 2.0 and refuse the 2.1 function table.
inline QSurfaceFormat glViewFormat() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (format.majorVersion() < 2 || (format.majorVersion() == 2 && format.minorVersion() < 1))
        format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    return format;
}

// The version text of the current context, also when the 2.1 table is missing.
QString currentGLVersion();

}  // namespace vek

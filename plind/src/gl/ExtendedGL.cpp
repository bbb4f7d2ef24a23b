/*
 * Wraps fixed-function OpenGL calls so that they accept the Qt and vek vector, matrix and colour
 * types. The lookAt overloads converge on one that gets its matrix from GLTools, and the matrix
 * setters end in one of two toGL_Matrix overloads. Those load a matrix in place of the current one
 * and leave its matrix mode selected, so callers must switch modes before working on another
 * stack. A current context is required throughout.
 */
#include "vek/plind/ExtendedGL.h"

#include "vek/GMath.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/GLTools.h"
#include "vek/plind/QtBridge.h"

#include <QColor>
#include <QMatrix4x4>
#include <QVector3D>

namespace vek {

namespace {
constexpr unsigned int INVALID_FRAMEBUFFER_OPERATION = 0x506;
}

ExtendedGL::ExtendedGL() = default;
ExtendedGL::~ExtendedGL() = default;

void ExtendedGL::clearColor(const QColor& c) {
    glClearColor(static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                 static_cast<float>(c.blueF()), static_cast<float>(c.alphaF()));
}

void ExtendedGL::glNormal3(const QVector3D& n) { glNormal3f(n.x(), n.y(), n.z()); }
void ExtendedGL::glNormal3(const Vector3& n) { glNormal3f(n.getX(), n.getY(), n.getZ()); }
void ExtendedGL::glVertex3(const QVector3D& v) { glVertex3f(v.x(), v.y(), v.z()); }
void ExtendedGL::glVertex3(const Vector3& v) { glVertex3f(v.getX(), v.getY(), v.getZ()); }

// fovy is the full vertical angle in degrees; dividing by 360 instead of 180 gives half of it in
// radians. For 90 degrees the tangent is 1, so with zNear 0.1 and aspect 1.5 the top is 0.1 and
// the right edge 0.15. glFrustum multiplies the current matrix, hence the identity load in
// setPerspective.
void ExtendedGL::gluPerspectiveReplacement(double fovy, double aspect, double zNear, double zFar) {
    const double h =
        static_cast<double>(GMath::tan(static_cast<float>(GMath::PI * fovy / 360.0))) * zNear;
    glFrustum(-h * aspect, h * aspect, -h, h, zNear, zFar);
}

void ExtendedGL::setPerspective(double fovy, double aspect, double zNear, double zFar) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspectiveReplacement(fovy, aspect, zNear, zFar);
}

void ExtendedGL::lookAt(const QVector3D& eye, const QVector3D& center, const QVector3D& up) {
    lookAt(qtBridge::convert_vector_from_qt(eye), qtBridge::convert_vector_from_qt(center),
           qtBridge::convert_vector_from_qt(up));
}

// Replaces the modelview matrix, whereas gluLookAt multiplies onto it; model transforms must
// therefore follow this call.
void ExtendedGL::lookAt(const Vector3& eye, const Vector3& center, const Vector3& up) {
    toGL_Matrix(GLTools::lookAtMatrix(eye, center, up), GL_MODELVIEW);
}

void ExtendedGL::lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux,
                        float uy, float uz) {
    lookAt(Vector3(ex, ey, ez), Vector3(cx, cy, cz), Vector3(ux, uy, uz));
}

void ExtendedGL::setMatrix_ModelView(const Matrix4& m) { toGL_Matrix(m, GL_MODELVIEW); }
void ExtendedGL::setMatrix_ModelView(const QMatrix4x4& m) { toGL_Matrix(m, GL_MODELVIEW); }
void ExtendedGL::setMatrix_Projection(const Matrix4& m) { toGL_Matrix(m, GL_PROJECTION); }
void ExtendedGL::setMatrix_Projection(const QMatrix4x4& m) { toGL_Matrix(m, GL_PROJECTION); }
void ExtendedGL::setMatrix_Texture(const Matrix4& m) { toGL_Matrix(m, GL_TEXTURE); }
void ExtendedGL::setMatrix_Texture(const QMatrix4x4& m) { toGL_Matrix(m, GL_TEXTURE); }

void ExtendedGL::toGL_Matrix(const Matrix4& m, unsigned int mode) {
    float columns[16];
    glMatrixMode(mode);
    // glLoadMatrixf reads its sixteen floats column by column, which is why the transposed form is
    // passed.
    glLoadMatrixf(m.getTransposed(columns));
}

void ExtendedGL::toGL_Matrix(const QMatrix4x4& m, unsigned int mode) {
    glMatrixMode(mode);
    glLoadMatrixf(m.constData());  // column-major already
}

void ExtendedGL::show_GL_Error() {
    // OpenGL can hold more than one error flag and each glGetError call clears one, so the loop
    // runs until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        logErrorF("openGL Error:$", glErrorToString(error));
}

void ExtendedGL::show_GL_Error(const QString& context) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        logErrorF("openGL Error:$, context:$", glErrorToString(error), context);
}

QString ExtendedGL::glErrorToString(unsigned int code) {
    // Handled before delegating because the switch in GLTools has no case for this code and would
    // report it as unknown.
    if (code == INVALID_FRAMEBUFFER_OPERATION)
        return QStringLiteral("GL_INVALID_FRAMEBUFFER_OPERATION");
    return GLTools::glErrorToString(code);
}

}  // namespace vek

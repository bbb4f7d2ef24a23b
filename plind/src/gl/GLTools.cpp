/*
 * Offers free functions and static helpers that feed vek and Qt types to the global OpenGL
 * functions, plus queries for matrices, raster position, depth bits and errors. The vertex, normal
 * and colour helpers just issue their call, so the caller supplies glBegin and glEnd. The matrix
 * helpers go through toGL_Matrix, which replaces the matrix and leaves its mode selected. Apart
 * from pure calculations and setMultisampling, the helpers need a current context.
 */
#include "vek/plind/GLTools.h"

#include "vek/FormatHelpers.h"
#include "vek/GMath.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Color4.h"
#include "vek/plind/Material.h"

#include <QColor>
#include <QPoint>
#include <QSurfaceFormat>

#include <GL/gl.h>

namespace vek {

void glColor(const Color4& c) { ::glColor4f(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()); }

// glColor3f sets alpha to 1, so the top byte of packed has no effect here; the glClearColor
// overload for packed values does use it.
void glColor(unsigned int packed) { ::glColor3f(getRedF(packed), getGreenF(packed), getBlueF(packed)); }

// The leading :: reaches OpenGL's own function. Without it, name lookup stops at the overloads in
// this namespace, none of which takes four floats.
void glClearColor(const Color4& c) {
    ::glClearColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

void glClearColor(const QColor& c) {
    ::glClearColor(static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                   static_cast<float>(c.blueF()), static_cast<float>(c.alphaF()));
}

void glClearColor(unsigned int packed) {
    ::glClearColor(getRedF(packed), getGreenF(packed), getBlueF(packed), getAlphaF(packed));
}

// Sends all five properties directly, so a GLCache in use does not learn of them and needs
// setInvalid afterwards.
void glMaterial(const Material& m, unsigned int face) {
    ::glMaterialfv(face, GL_AMBIENT, m.getAmbient().getAsArray());
    ::glMaterialfv(face, GL_DIFFUSE, m.getDiffuse().getAsArray());
    ::glMaterialfv(face, GL_SPECULAR, m.getSpecular().getAsArray());
    ::glMaterialfv(face, GL_EMISSION, m.getEmission().getAsArray());
    ::glMaterialf(face, GL_SHININESS, m.getShininess());
}

void glNormal(const Vector3& n) { ::glNormal3f(n.getX(), n.getY(), n.getZ()); }
void glVertex(const QPoint& p) { ::glVertex2i(p.x(), p.y()); }
void glVertex(const Vector2& v) { ::glVertex2f(v.getX(), v.getY()); }
void glVertex(const Vector2* v) { ::glVertex2f(v->getX(), v->getY()); }
void glVertex(const Vector3& v) { ::glVertex3f(v.getX(), v.getY(), v.getZ()); }
void glVertex(const Vector3* v) { ::glVertex3f(v->getX(), v->getY(), v->getZ()); }

// Emits two vertices and nothing else; the caller must have glBegin(GL_LINES) open, which lets
// many lines share one block.
void drawLine(const Vector2& a, const Vector2& b) {
    ::glVertex2f(a.getX(), a.getY());
    ::glVertex2f(b.getX(), b.getY());
}

void drawLine(float x1, float y1, float x2, float y2) {
    ::glVertex2f(x1, y1);
    ::glVertex2f(x2, y2);
}

QString get_opengl_version() {
    // glGetString returns null when no context is current; that becomes a null QString.
    const GLubyte* text = ::glGetString(GL_VERSION);
    return text == nullptr ? QString() : QString::fromLatin1(reinterpret_cast<const char*>(text));
}

void gluPerspectiveReplacement(double fovy, double aspect, double zNear, double zFar) {
    const double h =
        static_cast<double>(GMath::tan(static_cast<float>(GMath::PI * fovy / 360.0))) * zNear;
    ::glFrustum(-h * aspect, h * aspect, -h, h, zNear, zFar);
}

void setPerspective(double fovy, double aspect, double zNear, double zFar) {
    ::glMatrixMode(GL_PROJECTION);
    ::glLoadIdentity();
    gluPerspectiveReplacement(fovy, aspect, zNear, zFar);
}

// The count selects the primitive: 3 gives triangles, 4 quads, 5 or more one polygon. Anything
// below 3 is logged and falls back to points.
unsigned int GLTools::getPrimitive(int nodesCount) {
    if (nodesCount < 3) {
        logErrorF("GLTools::getPrimitive, nodesCount:$", nodesCount);
        return GL_POINTS;
    }
    if (nodesCount == 3) return GL_TRIANGLES;
    if (nodesCount == 4) return GL_QUADS;
    return GL_POLYGON;
}

void GLTools::glDrawDummyLine() {
    ::glBegin(GL_LINES);
    ::glEnd();
}

void GLTools::toGL_Matrix(unsigned int mode, const Matrix4& m) {
    float columns[16];
    ::glMatrixMode(mode);
    ::glLoadMatrixf(m.getTransposed(columns));
}

void GLTools::toGL_ModelView(const Matrix4& m) { toGL_Matrix(GL_MODELVIEW, m); }
void GLTools::toGL_Projection(const Matrix4& m) { toGL_Matrix(GL_PROJECTION, m); }
void GLTools::toGL_Texture(const Matrix4& m) { toGL_Matrix(GL_TEXTURE, m); }

// pname is a query name such as GL_MODELVIEW_MATRIX, not the mode GL_MODELVIEW. If OpenGL rejects
// it, nothing is written and the zero-filled buffer is what gets converted.
Matrix4 GLTools::fromGL_Matrix(unsigned int pname) {
    float columns[16] = {};
    ::glGetFloatv(pname, columns);
    return Matrix4(columns, true);
}

Matrix4 GLTools::fromGL_ModelView() { return fromGL_Matrix(GL_MODELVIEW_MATRIX); }
Matrix4 GLTools::fromGL_Projection() { return fromGL_Matrix(GL_PROJECTION_MATRIX); }
Matrix4 GLTools::fromGL_Texture() { return fromGL_Matrix(GL_TEXTURE_MATRIX); }

// Builds the view axes: z points from center back to eye, x is perpendicular to up and z, and y to
// z and x. With eye (0, 0, 5), center at the origin and up (0, 1, 0) they are the unit axes,
// leaving just the shift by -eye. The length tests prevent division by zero: if eye equals center,
// or up is parallel to z, the affected axes stay zero and the matrix is degenerate.
Matrix4 GLTools::lookAtMatrix(const Vector3& eye, const Vector3& center, const Vector3& up) {
    Vector3 z = eye - center;
    const float lz = z.getLength();
    if (lz != 0.0f) z = z / lz;
    Vector3 x = up % z;
    Vector3 y = z % x;  // from x before it is normalised
    const float lx = x.getLength();
    if (lx != 0.0f) x = x / lx;
    const float ly = y.getLength();
    if (ly != 0.0f) y = y / ly;
    Matrix4 r(x.getX(), x.getY(), x.getZ(), 0.0f, y.getX(), y.getY(), y.getZ(), 0.0f, z.getX(),
              z.getY(), z.getZ(), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    r.translate(-eye);
    return r;
}

void GLTools::lookAt(const Vector3& eye, const Vector3& center, const Vector3& up) {
    toGL_Matrix(GL_MODELVIEW, lookAtMatrix(eye, center, up));
}

void GLTools::lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux,
                     float uy, float uz) {
    lookAt(Vector3(ex, ey, ez), Vector3(cx, cy, cz), Vector3(ux, uy, uz));
}

void GLTools::ensureRasterPos(const Vector2& p) { ensureRasterPos(p.getX(), p.getY(), 0.0f, 1.0f); }

// Sets the raster position in window coordinates, even outside the visible viewport, where a plain
// glRasterPos would be clipped and become invalid. The attribute push saves matrix mode, viewport
// and depth range, but not the matrices, so both stacks are pushed and popped separately.
void GLTools::ensureRasterPos(float x, float y, float z, float w) {
    // The whole part places the viewport and the fraction becomes the coordinate. For x 10.5 and w
    // 1 the viewport runs from 9 to 11 with its centre at 10, and 0.5 lands on 10.5.
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    ::glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    ::glMatrixMode(GL_PROJECTION);
    ::glPushMatrix();
    ::glLoadIdentity();
    ::glMatrixMode(GL_MODELVIEW);
    ::glPushMatrix();
    ::glLoadIdentity();
    ::glDepthRange(z, z);
    // In this 2 x 2 viewport the normalised coordinates below land on the window position.
    ::glViewport(ix - 1, iy - 1, 2, 2);
    ::glRasterPos4f(x - static_cast<float>(ix), y - static_cast<float>(iy), 0.0f, w);
    ::glPopMatrix();
    ::glMatrixMode(GL_PROJECTION);
    ::glPopMatrix();
    ::glPopAttrib();
}

// Integer queries round the stored floats, so a fractional position does not come back exactly.
// The value means something only while isRasterPosValid returns true.
Vector2 GLTools::getRasterPos() {
    GLint raster[4] = {};
    ::glGetIntegerv(GL_CURRENT_RASTER_POSITION, raster);
    logDebugF("GLTools::getRasterPos, raster $ $ $ $", raster[0], raster[1], raster[2], raster[3]);
    return Vector2(static_cast<float>(raster[0]), static_cast<float>(raster[1]));
}

bool GLTools::isRasterPosValid() {
    GLboolean valid = GL_FALSE;
    ::glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return valid != GL_FALSE;
}

int GLTools::getDepthBufferBits() {
    GLint bits = 0;
    ::glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits;
}

void GLTools::getDepthBufferBits(int& bits) { bits = getDepthBufferBits(); }

// Changes the default format, so it affects only surfaces created later. glViewFormat starts from
// that default, which is how the sample count reaches a view; call this before constructing one.
void GLTools::setMultisampling(int samples) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(format);
}

QString GLTools::glErrorToString(unsigned int code) {
    switch (code) {
        case GL_NO_ERROR: return QStringLiteral("GL_NO_ERROR");
        case GL_INVALID_ENUM: return QStringLiteral("GL_INVALID_ENUM");
        case GL_INVALID_VALUE: return QStringLiteral("GL_INVALID_VALUE");
        case GL_INVALID_OPERATION: return QStringLiteral("GL_INVALID_OPERATION");
        case GL_STACK_OVERFLOW: return QStringLiteral("GL_STACK_OVERFLOW");
        case GL_STACK_UNDERFLOW: return QStringLiteral("GL_STACK_UNDERFLOW");
        case GL_OUT_OF_MEMORY: return QStringLiteral("GL_OUT_OF_MEMORY");
        default: return xprintF("GL-ERR:$ unknown", code);
    }
}

void GLTools::show_GL_Error() {
    for (GLenum error = ::glGetError(); error != GL_NO_ERROR; error = ::glGetError())
        logErrorF("openGL Error:$", glErrorToString(error));
}

void GLTools::show_GL_Error(const QString& context) {
    for (GLenum error = ::glGetError(); error != GL_NO_ERROR; error = ::glGetError())
        logErrorF("openGL Error:$, context:$", glErrorToString(error), context);
}

}  // namespace vek

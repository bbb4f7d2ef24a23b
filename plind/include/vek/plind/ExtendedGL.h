/*
 * Adds colour, vertex, camera, matrix and error helpers to the inherited OpenGL calls, with
 * overloads that take either Qt's types or the framework's own. Since the function table belongs
 * to one context, that context must be current when the table is initialised and whenever a helper
 * issues OpenGL calls.
 */
#pragma once
// The toolkit's OpenGL 2.1 function table with the framework's helpers; the caller
// initialises it for its context before use.
#include "vek/Matrix4.h"
#include "vek/Vector3.h"
#include "vek/plind/PlindExport.h"

#include <QOpenGLFunctions_2_1>
#include <QString>

// Named only in references here, so a caller passing one includes its Qt header itself.
class QColor;
class QMatrix4x4;
class QVector3D;

namespace vek {

class VEK_PLIND_EXPORT ExtendedGL : public QOpenGLFunctions_2_1 {
public:
    ExtendedGL();
    virtual ~ExtendedGL();

    void clearColor(const QColor& c);
    // OpenGL gives a vertex the normal current at that moment, so set the normal first.
    void glNormal3(const QVector3D& n);
    void glNormal3(const Vector3& n);
    void glVertex3(const QVector3D& v);
    void glVertex3(const Vector3& v);
    void gluPerspectiveReplacement(double fovy, double aspect, double zNear, double zFar);
    void setPerspective(double fovy, double aspect, double zNear, double zFar);
    void lookAt(const QVector3D& eye, const QVector3D& center, const QVector3D& up);
    void lookAt(const Vector3& eye, const Vector3& center, const Vector3& up);
    void lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy,
                float uz);
    void setMatrix_ModelView(const Matrix4& m);
    void setMatrix_ModelView(const QMatrix4x4& m);
    void setMatrix_Projection(const Matrix4& m);
    void setMatrix_Projection(const QMatrix4x4& m);
    void setMatrix_Texture(const Matrix4& m);
    void setMatrix_Texture(const QMatrix4x4& m);
    // Matrix first, mode second.
    void toGL_Matrix(const Matrix4& m, unsigned int mode);
    void toGL_Matrix(const QMatrix4x4& m, unsigned int mode);
    // OpenGL holds an error until it is read, so one found here may stem from a much earlier call.
    void show_GL_Error();
    void show_GL_Error(const QString& context);

    // Static, so a code can be turned into text without an instance.
    static QString glErrorToString(unsigned int code);
};

}  // namespace vek

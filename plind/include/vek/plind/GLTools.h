#pragma once
// Thin helpers over fixed-function OpenGL (2.1, compatibility profile) on the context that is
// current in the calling thread: colours, materials and vertices of the framework's types,
// matrices, a look-at camera and a perspective without the utility library, the raster
// position and readable error texts.
#include "vek/Matrix4.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/plind/PlindExport.h"

#include <QString>

class QColor;
class QPoint;

namespace vek {

class Color4;
class Material;

VEK_PLIND_EXPORT void glColor(const Color4& c);
VEK_PLIND_EXPORT void glColor(unsigned int packed);  // 0xAABBGGRR, alpha unused
VEK_PLIND_EXPORT void glClearColor(const Color4& c);
VEK_PLIND_EXPORT void glClearColor(const QColor& c);
VEK_PLIND_EXPORT void glClearColor(unsigned int packed);
// Ambient, diffuse, specular, emission and shininess for the face.
VEK_PLIND_EXPORT void glMaterial(const Material& m, unsigned int face);
VEK_PLIND_EXPORT void glNormal(const Vector3& n);
VEK_PLIND_EXPORT void glVertex(const QPoint& p);
VEK_PLIND_EXPORT void glVertex(const Vector2& v);
VEK_PLIND_EXPORT void glVertex(const Vector2* v);
VEK_PLIND_EXPORT void glVertex(const Vector3& v);
VEK_PLIND_EXPORT void glVertex(const Vector3* v);
// The two end points only: the caller brackets them with glBegin(GL_LINES) and glEnd.
VEK_PLIND_EXPORT void drawLine(const Vector2& a, const Vector2& b);
VEK_PLIND_EXPORT void drawLine(float x1, float y1, float x2, float y2);
VEK_PLIND_EXPORT QString get_opengl_version();
// One glFrustum on the current matrix.
VEK_PLIND_EXPORT void gluPerspectiveReplacement(double fovy, double aspect, double zNear,
                                                double zFar);
// Loads the identity into the projection matrix first; the projection stays the matrix mode.
VEK_PLIND_EXPORT void setPerspective(double fovy, double aspect, double zNear, double zFar);

class VEK_PLIND_EXPORT GLTools {
public:
    GLTools() = default;
    GLTools(const GLTools&) = default;
    GLTools& operator=(const GLTools&) { return *this; }
    GLTools& operator=(GLTools&&) { return *this; }

    // GL_TRIANGLES, GL_QUADS or GL_POLYGON for that many corners; below 3 GL_POINTS.
    static unsigned int getPrimitive(int nodesCount);
    static void glDrawDummyLine();

    static void toGL_Matrix(unsigned int mode, const Matrix4& m);
    static void toGL_ModelView(const Matrix4& m);
    static void toGL_Projection(const Matrix4& m);
    static void toGL_Texture(const Matrix4& m);
    static Matrix4 fromGL_Matrix(unsigned int pname);
    static Matrix4 fromGL_ModelView();
    static Matrix4 fromGL_Projection();
    static Matrix4 fromGL_Texture();

    // The look-at matrix R(x, y, z) x T(-eye); a zero axis stays zero.
    static Matrix4 lookAtMatrix(const Vector3& eye, const Vector3& center, const Vector3& up);
    // Replaces the model-view matrix with the look-at matrix.
    static void lookAt(const Vector3& eye, const Vector3& center, const Vector3& up);
    static void lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux,
                       float uy, float uz);

    // Window position x, y even outside the viewport.
    static void ensureRasterPos(const Vector2& p);
    static void ensureRasterPos(float x, float y, float z, float w);
    static Vector2 getRasterPos();
    static bool isRasterPosValid();
    static int getDepthBufferBits();
    static void getDepthBufferBits(int& bits);
    // For OpenGL surfaces created afterwards.
    static void setMultisampling(int samples);

    static QString glErrorToString(unsigned int code);
    // Logs and empties OpenGL's error flags.
    static void show_GL_Error();
    static void show_GL_Error(const QString& context);
};

}  // namespace vek

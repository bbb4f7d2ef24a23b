/*
 * Checks the matrix, raster position, material, light and drawing helpers by comparing them with
 * hand-worked values and with the state OpenGL reports back. The first three cases are plain
 * arithmetic and text and need no context. The GLContextTest cases each get a context of their own
 * from the fixture, set some state through a helper and read it back with glGet calls or from
 * pixels. They skip themselves when no context can be made, so the skip macro has to come before
 * the first GL call. Cases that look at log lines create the capturing logger first, then act,
 * flush and only then compare.
 */
#include "CaptureAppender.h"
#include "GLContext.h"

#include "vek/LogLevel.h"
#include "vek/plind/Color4.h"
#include "vek/plind/ExtendedGL.h"
#include "vek/plind/GLCache.h"
#include "vek/plind/GLTools.h"
#include "vek/plind/HeadLight.h"
#include "vek/plind/Material.h"
#include "vek/plind/QtBridge.h"

#include <QColor>
#include <QOpenGLFramebufferObject>
#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>

using vek::GLTools;
using vek::Matrix4;
using vek::Vector3;
using vektest::ExpectedLine;

namespace {

// Sixteen different values, so a transposed or misplaced element cannot go unnoticed: element 1 is
// 2 while its mirror, element 4, is 5.
const Matrix4 kNonSymmetric(1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 10.f, 11.f, 12.f, 13.f,
                            14.f, 15.f, 16.f);

// Column vector p transformed by m (row-major).
Vector3 transform(const Matrix4& m, const Vector3& p) {
    // The w of p is taken as 1, which adds the last column as the translation. The fourth row is
    // ignored and nothing is divided by w, so this suits look-at matrices but not perspective
    // ones.
    float out[3];
    for (int r = 0; r < 3; ++r)
        out[r] = m[4 * r] * p.getX() + m[4 * r + 1] * p.getY() + m[4 * r + 2] * p.getZ() +
                 m[4 * r + 3];
    return Vector3(out[0], out[1], out[2]);
}

// The tolerance is absolute and applies to each element. EXPECT rather than ASSERT lets the loop
// go on, so one run names all differing elements; element 7, for instance, is row 1, column 3.
void expectNear(const Matrix4& a, const Matrix4& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}

}  // namespace

TEST(GLTools, PrimitivesAndErrorTexts) {
    vektest::CaptureLogger log;
    // Fewer than three corners give 0 and an error line. Three give GL_TRIANGLES (4), four
    // GL_QUADS (7), and anything above that GL_POLYGON (9), as 5 and 100 show.
    const struct {
        int corners;
        unsigned int primitive;
    } primitives[] = {{-1, 0}, {0, 0}, {2, 0}, {3, 4}, {4, 7}, {5, 9}, {100, 9}};
    for (const auto& p : primitives) EXPECT_EQ(GLTools::getPrimitive(p.corners), p.primitive) << p.corners;

    // Two expected columns, because the two translators differ at 0x506: ExtendedGL knows its
    // name, GLTools falls back to the number in decimal, 1286. From 0x507 on both fall back.
    const struct {
        unsigned int code;
        const char* extended;
        const char* tools;
    } errors[] = {
        {0, "GL_NO_ERROR", "GL_NO_ERROR"},
        {0x500, "GL_INVALID_ENUM", "GL_INVALID_ENUM"},
        {0x501, "GL_INVALID_VALUE", "GL_INVALID_VALUE"},
        {0x502, "GL_INVALID_OPERATION", "GL_INVALID_OPERATION"},
        {0x503, "GL_STACK_OVERFLOW", "GL_STACK_OVERFLOW"},
        {0x504, "GL_STACK_UNDERFLOW", "GL_STACK_UNDERFLOW"},
        {0x505, "GL_OUT_OF_MEMORY", "GL_OUT_OF_MEMORY"},
        {0x506, "GL_INVALID_FRAMEBUFFER_OPERATION", "GL-ERR:1286 unknown"},
        {0x507, "GL-ERR:1287 unknown", "GL-ERR:1287 unknown"},
        {42, "GL-ERR:42 unknown", "GL-ERR:42 unknown"},
    };
    for (const auto& e : errors) {
        EXPECT_EQ(vek::ExtendedGL::glErrorToString(e.code), e.extended);
        EXPECT_EQ(GLTools::glErrorToString(e.code), e.tools);
    }
    // The flush comes before the captured lines are read, as in the other cases that check the
    // log.
    log.flush();
    vektest::expectLinesInOrder(log, {ExpectedLine{vek::LOG_ERROR, "GLTools::getPrimitive, nodesCount:-1"},
                                      ExpectedLine{vek::LOG_ERROR, "GLTools::getPrimitive, nodesCount:0"},
                                      ExpectedLine{vek::LOG_ERROR, "GLTools::getPrimitive, nodesCount:2"}});
    // Exactly three lines, one each for -1, 0 and 2, so the accepted corner counts logged nothing.
    EXPECT_EQ(log->count("GLTools::getPrimitive"), 3);
}

TEST(QtBridge, MatricesVectorsAndTexts) {
    namespace qb = vek::qtBridge;
    // QMatrix4x4 keeps its floats column by column, while Matrix4 is indexed row by row. The
    // conversion has to respect that: q(0, 1) must be 2, and a plain memory copy would make it 5.
    const QMatrix4x4 q = qb::convert_matrix_from_vek(kNonSymmetric);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(q(r, c), kNonSymmetric[4 * r + c]) << r << "," << c;
    // The way back alone would also pass if both directions transposed, so it only means something
    // together with the element loop above.
    EXPECT_TRUE(qb::convert_matrix_from_qt(q) == kNonSymmetric);
    QMatrix4x4 translated;
    translated.translate(1.f, 2.f, 3.f);
    const Matrix4 fromQt = qb::convert_matrix_from_qt(translated);
    EXPECT_EQ(fromQt[3], 1.f);  // translation in the last column, row by row
    EXPECT_EQ(fromQt[7], 2.f);
    EXPECT_EQ(fromQt[11], 3.f);

    // The format is one bracket per row, two decimals and a sign on every number, zero included.
    EXPECT_EQ(qb::toString(Matrix4(true)),
              "[+1.00 +0.00 +0.00 +0.00] [+0.00 +1.00 +0.00 +0.00] [+0.00 +0.00 +1.00 +0.00] "
              "[+0.00 +0.00 +0.00 +1.00]");
    const Matrix4 negative(-1.5f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f,
                           0.f, 1.f);
    // A minus takes the place of the plus sign, so the width stays the same: -1.5 becomes -1.50.
    EXPECT_TRUE(qb::toString(negative).startsWith("[-1.50 +0.00"));
    // The Qt matrix, Matrix4 and the bare float array must all print alike. Since the storage
    // order of the Qt matrix differs, this holds only if its text is built by row and column.
    EXPECT_EQ(qb::toString(q), qb::toString(kNonSymmetric));
    EXPECT_EQ(qb::toString(kNonSymmetric.getElements()), qb::toString(kNonSymmetric));
    EXPECT_TRUE(qb::toString(q).startsWith("[+1.00 +2.00 +3.00 +4.00] [+5.00"));

    // Three different values with one negative, so swapped components or a lost sign would show.
    const QVector3D v = qb::convert_vector_from_vek(Vector3(1.f, -2.f, 3.5f));
    EXPECT_EQ(v, QVector3D(1.f, -2.f, 3.5f));
    const Vector3 back = qb::convert_vector_from_qt(v);
    EXPECT_EQ(back.getY(), -2.f);
    EXPECT_EQ(back.getZ(), 3.5f);

    vektest::CaptureLogger log;
    // The 2 passed here must come back with each of the four row lines; it is the third value of
    // the expected entries.
    qb::printMatrix4(2, q);
    log.flush();
    vektest::expectLinesInOrder(log,
                                {ExpectedLine{vek::LOG_DEBUG, "[ +1.00 +2.00 +3.00 +4.00 ]", 2},
                                 ExpectedLine{vek::LOG_DEBUG, "[ +5.00 +6.00 +7.00 +8.00 ]", 2},
                                 ExpectedLine{vek::LOG_DEBUG, "[ +9.00 +10.00 +11.00 +12.00 ]", 2},
                                 ExpectedLine{vek::LOG_DEBUG, "[ +13.00 +14.00 +15.00 +16.00 ]", 2}},
                                true);
}

// Works on the returned matrix alone. Matrix literals in the expectations are written row by row,
// so the translation stands at elements 3, 7 and 11.
TEST(GLTools, LookAtMatrix) {
    // From (0, 0, 5) to the origin with y up: only the move by -5 along z.
    const Matrix4 simple = GLTools::lookAtMatrix(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    expectNear(simple, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1));

    // Any camera: the eye goes to the origin, the centre onto the negative z axis, up stays up.
    const Vector3 eye(3, 4, 5), center(1, 0, -1), up(0, 1, 0);
    // An oblique camera: eye minus centre is (2, 4, 6), so no axis of the view lines up with a
    // world axis.
    const Matrix4 m = GLTools::lookAtMatrix(eye, center, up);
    const Vector3 e = transform(m, eye);
    EXPECT_NEAR(e.getLength(), 0.f, 1e-5f);
    const Vector3 c = transform(m, center);
    EXPECT_NEAR(c.getX(), 0.f, 1e-5f);
    EXPECT_NEAR(c.getY(), 0.f, 1e-5f);
    // The distance is the square root of 4 + 16 + 36, about 7.48, so the centre must land near z =
    // -7.48. The camera looks along negative z.
    EXPECT_NEAR(c.getZ(), -(eye - center).getLength(), 1e-4f);
    // Only the sign is checked, because up is not at right angles to the view. Here the moved
    // point ends at a y of about 0.85, not 1.
    EXPECT_GT(transform(m, eye + up).getY(), 0.f);

    // Up along the view: x and y stay zero, only the z row and the last row remain.
    const Matrix4 parallel = GLTools::lookAtMatrix(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 0, 1));
    expectNear(parallel, Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1));
    // Names the NaN case on its own, for the two rows that depend on the zero-length axis.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(std::isnan(parallel[i]));
}

// Googletest builds a new fixture object for every TEST_F, so each case starts with a fresh
// context in its initial state and nothing set in one case reaches the next.
class GLContextTest : public ::testing::Test {
protected:
    // Has to be declared before gl, which refers to a member of it.
    vektest::GLContext ctx;
    // Binding the reference is fine even if no context could be made, but calls through it need
    // ctx.ok. GTEST_SKIP returns from the function it stands in, which is why VEK_NEED_GL is used
    // directly in each test body.
    QOpenGLFunctions_2_1& gl = ctx.gl;
};

TEST_F(GLContextTest, MatrixRoundTrips) {
    VEK_NEED_GL(ctx, "matrix round trips");
    // Besides loading the matrix, the call must leave the matrix mode at the one it was given;
    // later code may rely on the stack selected last.
    for (unsigned int mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
        GLTools::toGL_Matrix(mode, kNonSymmetric);
        GLint current = 0;
        gl.glGetIntegerv(GL_MATRIX_MODE, &current);
        EXPECT_EQ(static_cast<unsigned int>(current), mode);
    }
    // Scale 1, 2, 3 and translation 7, 8, 9, with the translation in the last column of the
    // row-by-row literal.
    const Matrix4 model(1, 0, 0, 7, 0, 2, 0, 8, 0, 0, 3, 9, 0, 0, 0, 1);
    GLTools::toGL_ModelView(model);
    float raw[16];
    // Read without the helper, to see what OpenGL really holds. It stores columns one after
    // another, so row 0 of the last column is raw[12]; had the load not transposed, the 7 would
    // sit in raw[3].
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, raw);
    EXPECT_EQ(raw[12], 7.f);  // OpenGL keeps the translation in its last column
    EXPECT_EQ(raw[13], 8.f);
    EXPECT_TRUE(GLTools::fromGL_ModelView() == model);
    GLTools::toGL_Projection(kNonSymmetric);
    EXPECT_TRUE(GLTools::fromGL_Projection() == kNonSymmetric);
    GLTools::toGL_Texture(kNonSymmetric);
    EXPECT_TRUE(GLTools::fromGL_Texture() == kNonSymmetric);
    // The projection and texture loads in between must not have touched the model-view matrix.
    EXPECT_TRUE(GLTools::fromGL_ModelView() == model);

    vek::ExtendedGL ext;
    // Resolves the function pointers from the current context, so it has to succeed before any
    // other call on ext.
    ASSERT_TRUE(ext.initializeOpenGLFunctions());
    const QMatrix4x4 q = vek::qtBridge::convert_matrix_from_vek(kNonSymmetric);
    ext.setMatrix_ModelView(q);
    EXPECT_TRUE(GLTools::fromGL_ModelView() == kNonSymmetric);
    // The setters take a Matrix4 as well as a QMatrix4x4, and both must arrive untransposed.
    ext.setMatrix_Projection(model);
    EXPECT_TRUE(GLTools::fromGL_Projection() == model);
    ext.setMatrix_Texture(q);
    EXPECT_TRUE(GLTools::fromGL_Texture() == kNonSymmetric);
    // Here the matrix comes first and the mode second, the reverse of GLTools::toGL_Matrix.
    ext.toGL_Matrix(model, GL_TEXTURE);
    EXPECT_TRUE(GLTools::fromGL_Texture() == model);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, PerspectiveAndLookAt) {
    VEK_NEED_GL(ctx, "perspective and look-at");
    gl.glMatrixMode(GL_PROJECTION);
    // A matrix full of other values makes a product visible: had setPerspective multiplied, the
    // result could not match the expected one below.
    gl.glLoadMatrixf(kNonSymmetric.getElements());  // replaced, not multiplied
    vek::setPerspective(45, 1, 0.1, 100);
    GLint mode = 0;
    gl.glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    const Matrix4 p = GLTools::fromGL_Projection();
    // Half of the 45 degree opening is pi/8, so the scale is about 2.414.
    const float f = 1.f / std::tan(vek::GMath::PI / 8.f);
    // With near 0.1 and far 100 the depth terms are -(100 + 0.1) / (100 - 0.1) and -2 * 100 * 0.1
    // / (100 - 0.1). The -1 in the last row makes the clip w equal to -z.
    expectNear(p, Matrix4(f, 0, 0, 0, 0, f, 0, 0, 0, 0, -100.1f / 99.9f, -20.f / 99.9f, 0, 0, -1, 0),
               1e-4f);

    vek::ExtendedGL ext;
    ASSERT_TRUE(ext.initializeOpenGLFunctions());
    ext.setPerspective(45, 1, 0.1, 100);
    // Compared exactly, not within a tolerance: both ways of setting the perspective must end in
    // the same floats.
    EXPECT_TRUE(GLTools::fromGL_Projection() == p);
    ext.setPerspective(60, 2, 1, 10);
    const Matrix4 wide = GLTools::fromGL_Projection();
    // At 60 degrees the y scale is about 1.732, and aspect 2 leaves about 0.866 for x.
    EXPECT_NEAR(wide[5] / wide[0], 2.f, 1e-5f);  // aspect 2: x scale half of y scale

    gl.glMatrixMode(GL_MODELVIEW);
    // As with the perspective, the old content must be replaced, since the result is compared with
    // the bare look-at matrix.
    gl.glLoadMatrixf(kNonSymmetric.getElements());
    GLTools::lookAt(3, 4, 5, 1, 0, -1, 0, 1, 0);
    const Matrix4 expected = GLTools::lookAtMatrix(Vector3(3, 4, 5), Vector3(1, 0, -1), Vector3(0, 1, 0));
    EXPECT_TRUE(GLTools::fromGL_ModelView() == expected);
    // Starts ext.lookAt from the identity, so the expected matrix is the same whether the call
    // multiplies or replaces.
    gl.glLoadIdentity();
    ext.lookAt(QVector3D(3, 4, 5), QVector3D(1, 0, -1), QVector3D(0, 1, 0));
    EXPECT_TRUE(GLTools::fromGL_ModelView() == expected);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, RasterPositionAnywhere) {
    VEK_NEED_GL(ctx, "raster position");
    // An offset viewport, a narrowed depth range and two unusual matrices: anything
    // ensureRasterPos changes for its own use and fails to put back shows up in the checks further
    // down.
    gl.glViewport(5, 6, 100, 80);
    gl.glDepthRange(0.2, 0.8);
    const Matrix4 model(1, 0, 0, 7, 0, 2, 0, 8, 0, 0, 3, 9, 0, 0, 0, 1);
    // The order matters: the model-view goes last, so GL_MODELVIEW is the caller's mode expected
    // at the end.
    GLTools::toGL_Projection(kNonSymmetric);
    GLTools::toGL_ModelView(model);

    vektest::CaptureLogger log;
    // The coordinates are window pixels. Neither the matrices nor the viewport offset of 5, 6 may
    // shift them, so 10.5 has to be read back as 10.5.
    GLTools::ensureRasterPos(10.5f, 20.25f, 0.f, 1.f);
    float raster[4];
    gl.glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], 10.5f);
    EXPECT_FLOAT_EQ(raster[1], 20.25f);
    EXPECT_TRUE(GLTools::isRasterPosValid());
    const vek::Vector2 rounded = GLTools::getRasterPos();
    // A half may be rounded to 10 or to 11, and the tolerance of 0.51 admits both; 20.25 can only
    // become 20.
    EXPECT_NEAR(rounded.getX(), 10.5f, 0.51f);
    EXPECT_EQ(rounded.getY(), 20.f);

    // From here on the state set before the call is checked piece by piece: viewport, depth range,
    // both matrices and the matrix mode.
    GLint viewport[4];
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 5);
    EXPECT_EQ(viewport[1], 6);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_EQ(viewport[3], 80);
    float depth[2];
    gl.glGetFloatv(GL_DEPTH_RANGE, depth);
    EXPECT_FLOAT_EQ(depth[0], 0.2f);
    EXPECT_FLOAT_EQ(depth[1], 0.8f);
    EXPECT_TRUE(GLTools::fromGL_ModelView() == model);
    EXPECT_TRUE(GLTools::fromGL_Projection() == kNonSymmetric);
    GLint mode = 0;
    gl.glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);  // the caller's mode: the last one loaded above

    // Far outside the viewport the position is still valid.
    GLTools::ensureRasterPos(vek::Vector2(-40.f, 700.75f));
    gl.glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    // The viewport covers x from 5 to 105 and y from 6 to 86. A plain glRasterPos to a point
    // outside the view volume is clipped and marks the position invalid, after which bitmaps and
    // pixel drawing are ignored.
    EXPECT_TRUE(GLTools::isRasterPosValid());
    EXPECT_FLOAT_EQ(raster[0], -40.f);
    EXPECT_FLOAT_EQ(raster[1], 700.75f);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    log.flush();
    // Only the one getRasterPos call writes this line; setting and validating the position must
    // not.
    EXPECT_EQ(log->count("GLTools::getRasterPos, raster "), 1);
    EXPECT_TRUE(log->contains(" 20 0 1")) << log->texts().join('\n').toStdString();
}

TEST_F(GLContextTest, MaterialCache) {
    VEK_NEED_GL(ctx, "material cache");
    vektest::CaptureLogger log;
    vek::GLCache cache;
    const float red[4] = {1.f, 0.f, 0.f, 1.f};
    const float blue[4] = {0.f, 0.f, 1.f, 1.f};
    float read[4];

    cache.glMaterial(gl, GL_FRONT, GL_DIFFUSE, red);
    // The same face, parameter and values again: this one is answered by the cache and logs the
    // first hit.
    cache.glMaterial(gl, GL_FRONT, GL_DIFFUSE, red);
    gl.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 1.f);
    EXPECT_EQ(read[2], 0.f);
    log.flush();
    EXPECT_EQ(log->count("GLCache::glMaterial - hits"), 1);

    // Changed behind the cache's back: a hit leaves it, after setInvalid the call reaches GL.
    gl.glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
    // The cache still believes red is set, so it sends nothing and the blue written directly
    // stays. That read-back is the proof that a hit skips OpenGL.
    cache.glMaterial(gl, GL_FRONT, GL_DIFFUSE, red);
    gl.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, read);
    EXPECT_EQ(read[2], 1.f);
    // Needed whenever material state was changed without the cache, or the next equal call would
    // be dropped as above.
    cache.setInvalid();
    cache.glMaterial(gl, GL_FRONT, GL_DIFFUSE, red);
    gl.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 1.f);
    EXPECT_EQ(read[2], 0.f);

    // -0.0 is not 0.0: the call goes through.
    const float negativeZero[4] = {1.f, -0.f, 0.f, 1.f};
    gl.glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
    // The cache last stored (1, 0, 0, 1), which equals these values under ==. Only a comparison
    // that tells the two zeros apart sends the call; otherwise the blue would remain and read[0]
    // would be 0.
    cache.glMaterial(gl, GL_FRONT, GL_DIFFUSE, negativeZero);
    gl.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 1.f);

    // Front-and-back is a block of its own.
    cache.glMaterial(gl, GL_FRONT_AND_BACK, GL_DIFFUSE, negativeZero);
    gl.glGetMaterialfv(GL_BACK, GL_DIFFUSE, read);
    EXPECT_EQ(read[0], 1.f);
    cache.glMaterial(gl, GL_BACK, GL_AMBIENT, blue);
    // Another parameter of the same face with the same values is also no hit; each parameter is
    // remembered separately.
    cache.glMaterial(gl, GL_BACK, GL_EMISSION, blue);
    gl.glGetMaterialfv(GL_BACK, GL_EMISSION, read);
    EXPECT_EQ(read[2], 1.f);

    // Unknown face or parameter: nothing sent.
    gl.glMaterialfv(GL_FRONT, GL_SPECULAR, blue);
    // Specular is blue beforehand, so a red that slipped through would show. The log prints the
    // refused enums in decimal: GL_FRONT_LEFT is 0x400, that is 1024.
    cache.glMaterial(gl, GL_FRONT_LEFT, GL_SPECULAR, red);
    cache.glMaterial(gl, GL_FRONT, GL_SHININESS, red);
    cache.glMaterial(gl, GL_FRONT, GL_AMBIENT_AND_DIFFUSE, red);
    gl.glGetMaterialfv(GL_FRONT, GL_SPECULAR, read);
    EXPECT_EQ(read[2], 1.f);
    // OpenGL itself would raise GL_INVALID_ENUM for GL_FRONT_LEFT, so a clean flag also shows that
    // the call was held back.
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    log.flush();
    // Two in all: the repeated red at the start and the red after the direct change to blue. None
    // of the later calls may count as a hit.
    EXPECT_EQ(log->count("GLCache::glMaterial - hits"), 2);
    vektest::expectLinesInOrder(log, {ExpectedLine{vek::LOG_ERROR, "GLCache::glMaterial, face '1024' not valid"},
                                      ExpectedLine{vek::LOG_ERROR, "GLCache::glMaterial, pname '5633' not valid"},
                                      ExpectedLine{vek::LOG_ERROR, "GLCache::glMaterial, pname '5634' not valid"}});
}

TEST_F(GLContextTest, HeadLightAndMaterials) {
    VEK_NEED_GL(ctx, "head light and materials");
    vek::HeadLight light;
    light.init(gl);
    EXPECT_TRUE(gl.glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(gl.glIsEnabled(GL_LIGHT0));
    GLint twoSide = 0;
    gl.glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    // Off in a fresh context, so init must have switched it on.
    EXPECT_EQ(twoSide, 1);
    float v[4];
    gl.glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    EXPECT_EQ(v[0], 0.f);
    EXPECT_EQ(v[3], 1.f);
    gl.glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    EXPECT_EQ(v[1], 1.f);
    gl.glGetLightfv(GL_LIGHT0, GL_SPECULAR, v);
    EXPECT_EQ(v[2], 1.f);

    gl.glMatrixMode(GL_MODELVIEW);
    // OpenGL multiplies a light position by the model-view matrix at the moment it is set and
    // returns the transformed value, so the identity makes the read-back equal to the input.
    gl.glLoadIdentity();
    vek::HeadLight::drawParallel(gl, Vector3(0.f, 0.f, 1.f));
    gl.glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_EQ(v[2], 1.f);
    // A w of 0 means a direction, a light infinitely far away, which goes with a viewer that is
    // not local.
    EXPECT_EQ(v[3], 0.f);
    GLint local = 1;
    gl.glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    EXPECT_EQ(local, 0);
    gl.glTranslatef(0.f, 2.f, 0.f);  // the model-view in force moves the light
    vek::HeadLight::drawPerspective(gl, Vector3(1.f, 0.f, 0.f));
    gl.glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_EQ(v[0], 1.f);
    // The point (1, 0, 0) with w = 1 is moved by the translation to (1, 2, 0). A direction with w
    // = 0 would not have moved.
    EXPECT_EQ(v[1], 2.f);
    EXPECT_EQ(v[3], 1.f);
    gl.glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    EXPECT_EQ(local, 1);

    // Set for both faces at once, then read from the back for one parameter and from the front for
    // the others, so both are covered.
    vek::glMaterial(vek::Material::ruby, GL_FRONT_AND_BACK);
    gl.glGetMaterialfv(GL_BACK, GL_SPECULAR, v);
    EXPECT_FLOAT_EQ(v[0], 0.727811f);
    gl.glGetMaterialfv(GL_FRONT, GL_AMBIENT, v);
    EXPECT_FLOAT_EQ(v[0], 0.1745f);
    // Shininess is a single float; only v[0] is written by this query.
    gl.glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
    EXPECT_FLOAT_EQ(v[0], 76.8f);
    gl.glGetMaterialfv(GL_FRONT, GL_EMISSION, v);
    EXPECT_EQ(v[3], 1.f);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, ColoursNormalsAndState) {
    VEK_NEED_GL(ctx, "colours, normals and state");
    float v[4];
    vek::glColor(vek::Color4::coral);
    gl.glGetFloatv(GL_CURRENT_COLOR, v);
    EXPECT_FLOAT_EQ(v[1], 127 / 255.f);
    // The alpha of the Color4, 0 for coral, is passed on, unlike in the packed form below, which
    // always ends opaque here.
    EXPECT_EQ(v[3], 0.f);
    vek::glColor(0x00FF8000u);  // 0xAABBGGRR: green 0x80, blue 0xFF; alpha not used
    gl.glGetFloatv(GL_CURRENT_COLOR, v);
    EXPECT_EQ(v[0], 0.f);
    EXPECT_NEAR(v[1], 128 / 255.f, 1e-6f);
    EXPECT_EQ(v[2], 1.f);
    EXPECT_EQ(v[3], 1.f);

    vek::glClearColor(vek::Color4(0.25f, 0.5f, 0.75f, 1.f));
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
    EXPECT_EQ(v[2], 0.75f);
    vek::glClearColor(QColor(255, 0, 0, 0));
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
    EXPECT_EQ(v[0], 1.f);
    EXPECT_EQ(v[3], 0.f);
    // The packed clear colour does use its top byte: 0x80 gives an alpha of 128/255, and 0xFF in
    // the next byte is full blue.
    vek::glClearColor(0x80FF0000u);
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
    EXPECT_EQ(v[2], 1.f);
    EXPECT_NEAR(v[3], 128 / 255.f, 1e-6f);
    vek::ExtendedGL ext;
    ASSERT_TRUE(ext.initializeOpenGLFunctions());
    ext.clearColor(QColor(0, 255, 0));
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
    EXPECT_EQ(v[1], 1.f);

    vek::glNormal(Vector3(0.f, 0.6f, 0.8f));
    // The normal has three components, so v[3] keeps what the earlier query left there.
    gl.glGetFloatv(GL_CURRENT_NORMAL, v);
    EXPECT_FLOAT_EQ(v[1], 0.6f);
    ext.glNormal3(QVector3D(1.f, 0.f, 0.f));
    gl.glGetFloatv(GL_CURRENT_NORMAL, v);
    EXPECT_EQ(v[0], 1.f);

    const QString version = vek::get_opengl_version();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(version, QString::fromLatin1(reinterpret_cast<const char*>(gl.glGetString(GL_VERSION))));
    GLint depth = -1;
    // Compared with what the context really has, which need not be the 24 bits asked for.
    gl.glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(GLTools::getDepthBufferBits(), depth);
    int bits = -1;
    GLTools::getDepthBufferBits(bits);
    EXPECT_EQ(bits, depth);

    // The default format belongs to the whole process and is used by views created later, so it is
    // saved here and put back after the check.
    const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
    GLTools::setMultisampling(4);
    EXPECT_EQ(QSurfaceFormat::defaultFormat().samples(), 4);
    QSurfaceFormat::setDefaultFormat(before);
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, VerticesAndLinesDraw) {
    VEK_NEED_GL(ctx, "drawing vertices and lines");
    QOpenGLFramebufferObject fbo(64, 64);
    ASSERT_TRUE(fbo.bind());
    gl.glViewport(0, 0, 64, 64);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // One unit equals one pixel, with y upwards, so the vertices below can be read as pixel
    // positions.
    gl.glOrtho(0, 64, 0, 64, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    vek::glClearColor(vek::Color4(0.f, 0.f, 0.f, 1.f));
    gl.glClear(GL_COLOR_BUFFER_BIT);

    vek::glColor(vek::Color4(1.f, 0.f, 0.f, 1.f));
    // The three corners go through three overloads: a Vector3, a pointer to one, and a Vector2
    // without z.
    gl.glBegin(GL_TRIANGLES);
    vek::glVertex(Vector3(2.f, 2.f, 0.f));
    const Vector3 second(30.f, 2.f, 0.f);
    vek::glVertex(&second);
    vek::glVertex(vek::Vector2(2.f, 30.f));
    gl.glEnd();
    vek::glColor(vek::Color4(0.f, 1.f, 0.f, 1.f));
    gl.glBegin(GL_QUADS);
    vek::glVertex(QPoint(40, 40));
    vek::glVertex(QPoint(60, 40));
    const vek::Vector2 third(60.f, 60.f);
    vek::glVertex(&third);
    vek::glVertex(QPoint(40, 60));
    gl.glEnd();
    vek::glColor(vek::Color4(0.f, 0.f, 1.f, 1.f));
    gl.glBegin(GL_LINES);
    // drawLine only adds its two vertices, so it has to stand between glBegin and glEnd. The .5
    // puts the line on the centres of pixel row 35, not on the border between two rows.
    vek::drawLine(vek::Vector2(0.f, 35.5f), vek::Vector2(64.f, 35.5f));
    vek::drawLine(35.5f, 0.f, 35.5f, 20.f);
    gl.glEnd();
    GLTools::glDrawDummyLine();
    gl.glFinish();
    // Read while the framebuffer object still holds the picture and the context is current.
    const QImage image = fbo.toImage();
    fbo.release();
    // toImage flips rows: y counts from the top.
    EXPECT_EQ(QColor(image.pixel(6, 63 - 6)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(50, 63 - 50)), QColor(Qt::green));
    // On the horizontal line, right of x = 2 and clear of the triangle, whose slanted edge is x +
    // y = 32.
    EXPECT_EQ(QColor(image.pixel(20, 63 - 35)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(35, 63 - 10)), QColor(Qt::blue));
    // Just past the slanted edge, as 25 + 25 is more than 32, and still left of and below the
    // square that starts at 40: the background must be untouched.
    EXPECT_EQ(QColor(image.pixel(25, 63 - 25)), QColor(Qt::black));
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLContextTest, ErrorLoopEmptiesTheFlags) {
    VEK_NEED_GL(ctx, "error loop");
    vektest::CaptureLogger log;
    gl.glEnable(0x7FFF);  // not a capability
    GLTools::show_GL_Error("first");
    // show_GL_Error reads the flags until none is left, so the next failure is not reported under
    // an older error.
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    gl.glMatrixMode(0x7FFF);
    // Without an argument the line ends after the error name and has no context part.
    GLTools::show_GL_Error();
    vek::ExtendedGL ext;
    ASSERT_TRUE(ext.initializeOpenGLFunctions());
    // The stack always keeps one matrix, and popping that last one is an underflow.
    ext.glPopMatrix();  // nothing pushed
    ext.show_GL_Error("pop");
    ext.glEnable(0x7FFF);
    ext.show_GL_Error();
    EXPECT_EQ(gl.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // No error is pending, so this must log nothing; the total of four below depends on it.
    GLTools::show_GL_Error("clean");
    log.flush();
    vektest::expectLinesInOrder(log, {ExpectedLine{vek::LOG_ERROR, "openGL Error:GL_INVALID_ENUM, context:first"},
                                      ExpectedLine{vek::LOG_ERROR, "openGL Error:GL_INVALID_ENUM"},
                                      ExpectedLine{vek::LOG_ERROR, "openGL Error:GL_STACK_UNDERFLOW, context:pop"},
                                      ExpectedLine{vek::LOG_ERROR, "openGL Error:GL_INVALID_ENUM"}});
    EXPECT_EQ(log->count("openGL Error"), 4);
}

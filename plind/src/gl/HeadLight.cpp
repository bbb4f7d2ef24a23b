/*
 * Sets up GL_LIGHT0 as the scene's light, with init for the constant state and one draw method per
 * projection kind. OpenGL transforms the position by the modelview matrix current at the call, so
 * that matrix must be set first.
 */
#include "vek/plind/HeadLight.h"

#include <QOpenGLFunctions_2_1>

namespace vek {

HeadLight::HeadLight()
    : ambient{0.0f, 0.0f, 0.0f, 1.0f}, diffuse{1.0f, 1.0f, 1.0f, 1.0f},
      specular{1.0f, 1.0f, 1.0f, 1.0f} {}

void HeadLight::init(QOpenGLFunctions_2_1& gl) {
    gl.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    gl.glEnable(GL_LIGHT0);
    gl.glEnable(GL_LIGHTING);
    gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    gl.glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void HeadLight::drawParallel(QOpenGLFunctions_2_1& gl, const Vector3& direction) {
    // A fourth component of 0 makes this a direction, with parallel rays from infinitely far away.
    const float position[4] = {direction.getX(), direction.getY(), direction.getZ(), 0.0f};
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void HeadLight::drawPerspective(QOpenGLFunctions_2_1& gl, const Vector3& position) {
    // With 1 as the fourth component the light sits at a point, and its rays spread from there.
    const float point[4] = {position.getX(), position.getY(), position.getZ(), 1.0f};
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, point);
}

}  // namespace vek

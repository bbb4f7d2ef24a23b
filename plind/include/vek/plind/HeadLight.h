#pragma once
// One white light (GL_LIGHT0) for fixed-function lighting, from a direction or a point.
#include "vek/Vector3.h"
#include "vek/plind/PlindExport.h"

class QOpenGLFunctions_2_1;

namespace vek {

class VEK_PLIND_EXPORT HeadLight {
public:
    HeadLight();
    HeadLight(const HeadLight& other) = default;
    HeadLight& operator=(const HeadLight& other) = default;
    HeadLight& operator=(HeadLight&& other) = default;

    // Two-sided lighting on, GL_LIGHT0 and lighting enabled, the three colours set.
    void init(QOpenGLFunctions_2_1& gl);
    // The position is transformed by the model-view matrix in force at the call.
    static void drawParallel(QOpenGLFunctions_2_1& gl, const Vector3& direction);
    static void drawPerspective(QOpenGLFunctions_2_1& gl, const Vector3& position);

private:
    float ambient[4];
    float diffuse[4];
    float specular[4];
};

}  // namespace vek

#pragma once
// Remembers the material colours last sent to OpenGL per face and parameter and skips calls
// that would send the same four floats again.
#include "vek/plind/PlindExport.h"

class QOpenGLFunctions_2_1;

namespace vek {

class Material;

class VEK_PLIND_EXPORT GLCache {
public:
    GLCache();
    GLCache(const GLCache& other) = default;
    GLCache& operator=(const GLCache& other) = default;
    GLCache& operator=(GLCache&& other) = default;

    // Every entry unknown: the next call of each reaches OpenGL.
    void setInvalid();
    // Face GL_FRONT, GL_BACK or GL_FRONT_AND_BACK; pname GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR
    // or GL_EMISSION.
    void glMaterial(QOpenGLFunctions_2_1& gl, unsigned int face, unsigned int pname,
                    const float* params);
    void toGL(const Material&) {}

private:
    float entries[3][4][4];
};

}  // namespace vek

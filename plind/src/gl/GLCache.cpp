/*
 * Skips glMaterialfv calls that would repeat the last values sent for the same face and parameter.
 * The entries mirror OpenGL state, so setInvalid has to be called after a context change or after
 * material calls that bypass this object.
 */
#include "vek/plind/GLCache.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QOpenGLFunctions_2_1>

#include <cstring>

namespace vek {

GLCache::GLCache() { setInvalid(); }

void GLCache::setInvalid() {
    // 100 lies outside the colour range: no real value matches it.
    for (auto& face : entries)
        for (auto& param : face)
            for (float& v : param) v = 100.0f;
}

// params must point to four readable floats, as the comparison and the copy both take four.
// Parameters outside the four listed colours, GL_SHININESS among them, are logged and not sent.
void GLCache::glMaterial(QOpenGLFunctions_2_1& gl, unsigned int face, unsigned int pname,
                         const float* params) {
    if (params == nullptr) nullPointerHandling("plind/src/gl/GLCache", 77, "params == NULL");
    int f = 0;
    switch (face) {
        case GL_FRONT: f = 0; break;
        case GL_BACK: f = 1; break;
        case GL_FRONT_AND_BACK: f = 2; break;
        default: logErrorF("GLCache::glMaterial, face '$' not valid", face); return;
    }
    int p = 0;
    switch (pname) {
        case GL_AMBIENT: p = 0; break;
        case GL_DIFFUSE: p = 1; break;
        case GL_SPECULAR: p = 2; break;
        case GL_EMISSION: p = 3; break;
        default: logErrorF("GLCache::glMaterial, pname '$' not valid", pname); return;
    }
    float* entry = entries[f][p];
    // Bit for bit: -0.0 and 0.0 differ.
    if (std::memcmp(entry, params, 4 * sizeof(float)) == 0) {
        logDebugF("GLCache::glMaterial - hits");
        return;
    }
    std::memcpy(entry, params, 4 * sizeof(float));
    gl.glMaterialfv(face, pname, params);
}

}  // namespace vek

#pragma once
// A current OpenGL 2.1 compatibility context on an offscreen surface for the tests, or the
// reason why none could be made.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

namespace vektest {

inline QSurfaceFormat compatibilityFormat() {
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    return format;
}

class GLContext {
public:
    GLContext() {
        context.setFormat(compatibilityFormat());
        if (!context.create()) {
            reason = "QOpenGLContext::create() failed (no X display with OpenGL)";
            return;
        }
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface)) {
            reason = "the context cannot be made current";
            return;
        }
        if (!gl.initializeOpenGLFunctions()) {
            reason = "no OpenGL 2.1 functions in the context";
            return;
        }
        ok = true;
    }
    ~GLContext() {
        if (ok) context.doneCurrent();
    }

    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLFunctions_2_1 gl;
    bool ok = false;
    const char* reason = "";
};

}  // namespace vektest

// Skips the test, naming what was not run, when no context can be had.
#define VEK_NEED_GL(ctx, what)                                                        \
    if (!(ctx).ok)                                                                    \
    GTEST_SKIP() << "OpenGL context tests not run (" << what << "): " << (ctx).reason

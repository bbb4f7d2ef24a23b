/*
 * Connects Qt's OpenGL widget hooks to optional callbacks. Qt calls initializeGL first, and its
 * result, glReady, gates everything later: without the 2.1 function table, resizing and painting
 * return before a callback runs. Both paths work out an aspect ratio and hand it to the
 * three-argument overloads, which call the callback if one is set. Events go through
 * propagateEvent before the widget sees them.
 */
#include "vek/plind/Basic_GL_View.h"

#include "GLViewFormat.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QPointer>

namespace vek {

XAtomic<bool> Basic_GL_View::atomicDebugFlag{false};

Basic_GL_View::Basic_GL_View()
    : QOpenGLWidget(nullptr, Qt::WindowFlags()), XEventPropagation<Basic_GL_View>(this) {
    setFormat(glViewFormat());
}

Basic_GL_View::~Basic_GL_View() {
    callbackRenderGL = nullptr;
    callbackResizeGL = nullptr;
    callbackIniGL = nullptr;
}

bool Basic_GL_View::event(QEvent* e) {
    if (propagateEvent(e)) return true;
    // The OpenGL widget's own handling (show and reparenting) before the generic one.
    return QOpenGLWidget::event(e);
}

void Basic_GL_View::updateGLWidget() {
    // The QPointer becomes null when the view is destroyed, so a queued update that outlives the
    // view does nothing; capturing a bare this would dangle.
    QPointer<Basic_GL_View> view(this);
    XTools::run_in_gui_thread(
        [view] {
            if (view) view->update();
        },
        0);
}

void Basic_GL_View::initializeGL() {
    glReady = initializeOpenGLFunctions();
    const QString version = currentGLVersion();
    logInfoF("Basic_XGL_View::initializeGL, driver:$", version);
    if (!glReady) {
        logErrorF("Basic_XGL_View::initializeGL, no OpenGL 2.1 functions in the context, version:'$'",
                  version);
        return;
    }
    iniGL();
}

void Basic_GL_View::iniGL() {
    if (atomicDebugFlag) logDebugF("Basic_XGL_View::iniGL - override me");
    if (callbackIniGL) callbackIniGL();
}

void Basic_GL_View::resizeGL(int w, int h) {
    if (atomicDebugFlag) logDebugF("Basic_XGL_View::resizeG, w:$, h:$", w, h);
    // A height of 0 would divide by zero below; 800 x 0 is passed on as 800 x 1 with aspect 800.
    if (h == 0) h = 1;
    if (!glReady) return;
    resizeGL(w, h, static_cast<float>(w) / static_cast<float>(h));
}

void Basic_GL_View::resizeGL(int w, int h, float aspect) {
    if (atomicDebugFlag) logDebugF("Basic_XGL_View::resizeGL, w:$, h:$, aspectRatio:$", w, h, aspect);
    if (callbackResizeGL) callbackResizeGL(w, h, aspect);
}

void Basic_GL_View::paintGL() {
    if (!glReady) return;
    const int w = width();
    const int h = height() == 0 ? 1 : height();
    renderGL(w, h, static_cast<float>(w) / static_cast<float>(h));
}

void Basic_GL_View::renderGL(int w, int h, float aspect) {
    if (atomicDebugFlag) logDebugF("Basic_XGL_View::renderGL, w:$, h:$ - override me", w, h);
    if (callbackRenderGL) callbackRenderGL(w, h, aspect);
}

}  // namespace vek

/*
 * Base widget that draws a 3D scene and then a 2D overlay on top of it in one paint event. Derived
 * views override iniGL, renderGLF and paintOverlay2D, whose versions here only log. initializeGL
 * sets glReady, and resizing and painting make GL calls only while it is true; the overlay is
 * painted either way.
 */
#include "vek/plind/BasicGLView.h"

#include "GLViewFormat.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/GLTools.h"
#include "vek/plind/XTools.h"
#include "vek/plind/helper/XPainter.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>

namespace vek {

XAtomic<bool> BasicGLView::atomicDebugFlag{false};
// Shared by the views and raised only while the debug flag is set, so it numbers logged paints.
unsigned int BasicGLView::counterPaint = 0;

QString currentGLVersion() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) return QString();
    const GLubyte* text = context->functions()->glGetString(GL_VERSION);
    return text == nullptr ? QString() : QString::fromLatin1(reinterpret_cast<const char*>(text));
}

BasicGLView::BasicGLView() : QOpenGLWidget(nullptr, Qt::WindowFlags()), XEventPropagation<BasicGLView>(this) {
    // The format must be set before the widget creates its context, as later changes do not reach
    // it.
    setFormat(glViewFormat());
}

BasicGLView::~BasicGLView() = default;

bool BasicGLView::event(QEvent* e) {
    if (propagateEvent(e)) return true;
    // The OpenGL widget's own handling (show and reparenting) before the generic one.
    return QOpenGLWidget::event(e);
}

void BasicGLView::updateGLWidget() {
    // The view may be gone by the time the lambda runs; the guarded pointer is then null and the
    // update is skipped.
    QPointer<BasicGLView> view(this);
    XTools::run_in_gui_thread(
        [view] {
            if (view) view->update();
        },
        0);
}

void BasicGLView::initializeGL() {
    glReady = initializeOpenGLFunctions();
    versionGL = currentGLVersion();
    if (!glReady) {
        logErrorF("BasicGLView::initializeGL, no OpenGL 2.1 functions in the context, version:'$'",
                  versionGL);
        // Without the resolved functions iniGL must not run, since an override may call GL
        // straight away.
        return;
    }
    iniGL();
}

void BasicGLView::iniGL() {
    if (atomicDebugFlag) logDebugF("BasicGLView::iniGL - override me");
}

void BasicGLView::resizeGL(int w, int h) {
    if (atomicDebugFlag) logDebugF("BasicGLView::resizeGL, w:$, h:$", w, h);
    // Avoids a division by zero in the aspect: 640 x 0 is passed on as 640 x 1, aspect 640.
    if (h == 0) h = 1;
    resizeGLF(static_cast<float>(w), static_cast<float>(h),
              static_cast<float>(w) / static_cast<float>(h));
}

void BasicGLView::resizeGLF(float w, float h, float aspect) {
    if (atomicDebugFlag) logDebugF("BasicGLView::resizeGLF, w:$, h:$", w, h);
    if (!glReady) return;
    glViewport(0, 0, width(), height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    vek::setPerspective(45, aspect, 0.1f, 100);
    // Leaves the modelview matrix selected and reset, so that later transforms do not land in the
    // projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BasicGLView::paintEvent(QPaintEvent*) {
    if (atomicDebugFlag) {
        logDebugF("------->> [ $ ] -----------------------------------------------", counterPaint);
        ++counterPaint;
        logDebugF("BasicGLView::paintEvent");
    }
    const int w = width();
    const int h = height() == 0 ? 1 : height();
    // No GL call without the view's context current: the overlay's painter changes the state,
    // so it is bracketed by a push and a pop of all attributes.
    const bool gl = glReady && context() != nullptr;
    if (gl) {
        makeCurrent();
        // The toolkit keeps no viewport between frames (its own paint path sets one before
        // every frame too): without this the frame may land in a 1 x 1 corner.
        const qreal ratio = devicePixelRatioF();
        // GL counts device pixels, the widget logical ones: 800 x 600 at a ratio of 1.5 needs a
        // 1200 x 900 viewport.
        glViewport(0, 0, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
        glEnable(GL_DEPTH_TEST);
        renderGLF(static_cast<float>(w), static_cast<float>(h));
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        doneCurrent();
    }
    {
        // The inner block destroys the painter before the attributes are popped, so its state
        // changes are undone too.
        XPainter painter(this);
        paintOverlay2D(painter);
        if (atomicDebugFlag) logDebugF("BasicGLView::~paintEvent");
    }
    if (gl) {
        makeCurrent();
        glPopAttrib();
        doneCurrent();
    }
}

void BasicGLView::renderGLF(float w, float h) {
    if (atomicDebugFlag) logDebugF("BasicGLView::renderGLF, w:$, h:$ - override me", w, h);
}

void BasicGLView::paintOverlay2D(XPainter&) {
    if (atomicDebugFlag) logDebugF("BasicGLView::paintOverlay2D");
}

}  // namespace vek

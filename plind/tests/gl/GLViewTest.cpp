/*
 * Shows real windows with the two OpenGL view classes and checks what they draw, trace and report.
 * Small subclasses count renders and events and open up protected members, while helpers run the
 * event loop until a frame has been painted. Painting happens only while events are processed on
 * the test's thread, so each case shows its view, lets events through and then compares counters,
 * pixels or log lines. The trace flags and the paint counter are static and shared by all views,
 * so a case that turns tracing on turns it off again before it reads the log.
 */
#include "CaptureAppender.h"
#include "GLContext.h"
#include "Screens.h"

#include "vek/GMath.h"
#include "vek/LogLevel.h"
#include "vek/VekTime.h"
#include "vek/plind/BasicGLView.h"
#include "vek/plind/Basic_GL_View.h"
#include "vek/plind/GLTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XPainter.h"

#include <QOpenGLContext>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using vektest::ExpectedLine;

namespace {

// A view that clears to dark blue, draws a yellow triangle and writes a white overlay text.
class TriangleView : public vek::BasicGLView {
public:
    using BasicGLView::resizeGL;
    // The -1 values mean that no resize has arrived yet; a real size is not negative.
    float lastW = -1, lastH = -1, lastAspect = -1;
    int renders = 0, overlays = 0, presses = 0, releases = 0;
    GLint viewport[4] = {};

protected:
    void resizeGLF(float w, float h, float aspect) override {
        lastW = w;
        lastH = h;
        lastAspect = aspect;
        BasicGLView::resizeGLF(w, h, aspect);
        // Read after the base class has done its part, so it holds the viewport that the base
        // class left in force.
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    void renderGLF(float, float) override {
        ++renders;
        glClearColor(0.1f, 0.1f, 0.4f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Moves the triangle three units in front of the camera. With a 45 degree opening about
        // 1.24 units are visible above and below the centre there, so corners at -1 and 1 fit.
        glTranslatef(0.f, 0.f, -3.f);
        glColor3f(1.f, 1.f, 0.f);
        glBegin(GL_TRIANGLES);
        glVertex3f(-1.f, -1.f, 0.f);
        glVertex3f(1.f, -1.f, 0.f);
        glVertex3f(0.f, 1.f, 0.f);
        glEnd();
    }
    void paintOverlay2D(vek::XPainter& painter) override {
        ++overlays;
        painter.setPen(Qt::white);
        // Widget coordinates, counted from the top left: the box covers x 8 to 127 and y 8 to 31.
        painter.fillRect(QRect(8, 8, 120, 24), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(QRect(8, 8, 120, 24), Qt::AlignCenter, QStringLiteral("overlay text"));
    }
    // Counts without calling the base class; the tests use it to see whether an event got past the
    // listeners.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// Lets pending paints and posted events through for a while.
void settle(int ms = 100) {
    // The time is a minimum, not a condition: it returns after ms milliseconds whether or not
    // anything was painted.
    const std::uint64_t end = vek::getMilliseconds() + ms;
    while (vek::getMilliseconds() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gives up the processor between rounds, since processEvents returns at once when nothing
        // is waiting.
        vek::xSleep(2);
    }
}

// One real frame: asks for an update and waits until the view rendered it.
template <class V>
bool paintOnce(V& view) {
    // update() only schedules a paint, so the counter is compared with its old value while events
    // run. After five seconds without a frame the result is false.
    const int before = view.renders;
    view.update();
    const std::uint64_t end = vek::getMilliseconds() + 5000;
    while (view.renders == before && vek::getMilliseconds() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return view.renders > before;
}

bool showAndWait(QWidget& w) {
    w.show();
    // show() returns before the window is on screen; without this wait the first paint might not
    // have happened yet.
    return QTest::qWaitForWindowExposed(&w, 5000);
}

}  // namespace

// The views need a context; the process makes one first to know whether one can be had.
#define VEK_NEED_VIEW_GL(what)       \
    vektest::GLContext probe;        \
    VEK_NEED_GL(probe, what);        \
    probe.context.doneCurrent()

namespace {

// What the view's framebuffer holds after its last real paint.
QImage readBack(QOpenGLWidget& view, QOpenGLFunctions_2_1& gl) {
    // Makes the context current and binds the widget's own framebuffer; without it glReadPixels
    // would have nothing valid to read.
    view.makeCurrent();
    // Four bytes per pixel match GL_RGBA with unsigned bytes, and rows need no padding. The size
    // is in widget units, so it fits the framebuffer at a device pixel ratio of 1.
    QImage image(view.width(), view.height(), QImage::Format_RGBA8888);
    gl.glReadPixels(0, 0, view.width(), view.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    view.doneCurrent();
    // OpenGL delivers the bottom row first, so the image is flipped to count y from the top. The
    // change of format drops alpha.
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

class CountingGLView : public TriangleView {
public:
    // The view is itself the table of GL functions; calls through it need the view's context to be
    // current.
    QOpenGLFunctions_2_1& functions() { return *this; }
};

}  // namespace

TEST(BasicGLView, PaintsTriangleAndOverlay) {
    VEK_NEED_VIEW_GL("BasicGLView paint and screenshot");
    vektest::CaptureLogger log;
    CountingGLView view;
    view.resize(320, 240);
    ASSERT_TRUE(showAndWait(view));
    settle();
    ASSERT_TRUE(view.context() != nullptr);
    EXPECT_GE(view.renders, 1);
    EXPECT_GE(view.overlays, 1);
    // Asks for one more complete frame after the first paints, so the read-back does not depend on
    // how the window came up.
    ASSERT_TRUE(paintOnce(view));
    const QImage image = readBack(view, view.functions());
    ASSERT_FALSE(image.isNull());
    image.save(vektest::screensDir() + "/gl_basic_view.png", "PNG");
    EXPECT_TRUE(vektest::colourNear(image, 310, 230, QColor::fromRgbF(0.1, 0.1, 0.4)));
    // At 320 x 240 one unit of the triangle is about 97 pixels. It reaches from y 23 to 217 and is
    // 194 pixels wide at the base, so this point lies well inside, and (310, 230) lies outside.
    EXPECT_TRUE(vektest::colourNear(image, 160, 140, QColor(Qt::yellow)));
    EXPECT_TRUE(vektest::colourNear(image, 10, 10, QColor(Qt::white)));  // overlay box
    // Background, triangle, box and text make at least four; smoothed text edges may add more.
    EXPECT_GE(vektest::colourCount(image), 4);                           // and its text

    EXPECT_FLOAT_EQ(view.getModelDimension(), 1.0f);
    EXPECT_EQ(view.toString(), "XEventPropagation<BasicGLView>");
    log.flush();
    EXPECT_FALSE(log->contains("no OpenGL 2.1 functions"));
}

TEST(BasicGLView, ResizeWithZeroHeightAndTheViewport) {
    VEK_NEED_VIEW_GL("BasicGLView resize");
    TriangleView view;
    view.resize(300, 200);
    ASSERT_TRUE(showAndWait(view));
    settle();
    EXPECT_EQ(view.lastW, 300.f);
    EXPECT_EQ(view.lastH, 200.f);
    EXPECT_FLOAT_EQ(view.lastAspect, 1.5f);
    view.makeCurrent();
    // Called by hand, so the context has to be made current first; inside a normal resize Qt does
    // that.
    view.resizeGL(800, 0);
    view.doneCurrent();
    EXPECT_EQ(view.lastW, 800.f);
    // A height of 0 is raised to 1 before the division, which gives an aspect of 800 and not
    // infinity.
    EXPECT_EQ(view.lastH, 1.f);
    EXPECT_EQ(view.lastAspect, 800.f);
    // The viewport follows the widget, not the arguments.
    EXPECT_EQ(view.viewport[2], 300);
    EXPECT_EQ(view.viewport[3], 200);
    view.makeCurrent();
    const vek::Matrix4 projection = vek::GLTools::fromGL_Projection();
    view.doneCurrent();
    const float f = 1.f / std::tan(vek::GMath::PI / 8.f);
    // The projection does follow the arguments: the x scale is the y scale, about 2.414, divided
    // by the aspect of 800.
    EXPECT_NEAR(projection[0], f / 800.f, 1e-6f);
    EXPECT_NEAR(projection[5], f, 1e-5f);
}

TEST(BasicGLView, TracingAndRepaints) {
    VEK_NEED_VIEW_GL("BasicGLView repaints");
    vektest::CaptureLogger log;
    CountingGLView view;
    view.resize(200, 150);
    ASSERT_TRUE(showAndWait(view));
    settle();
    const int before = view.renders;
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(paintOnce(view)) << i;
    // One update must give exactly one frame, neither lost nor doubled.
    EXPECT_EQ(view.renders, before + 40);
    // Paints are counted only while the trace flag is on, so forty frames leave it at 0. The
    // counter is static: a case that traces paints earlier in the same process would change this
    // number, so order matters.
    EXPECT_EQ(vek::BasicGLView::counterPaint, 0u);
    view.makeCurrent();
    EXPECT_EQ(view.functions().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The overlay's painter turns the depth test off; the pop after it brings the frame's
    // state back.
    EXPECT_TRUE(view.functions().glIsEnabled(GL_DEPTH_TEST));
    view.doneCurrent();

    vek::BasicGLView::atomicDebugFlag = true;
    ASSERT_TRUE(paintOnce(view));
    ASSERT_TRUE(paintOnce(view));
    vek::BasicGLView::atomicDebugFlag = false;
    // Two traced frames. The number in the trace line is the count before each one, hence 0 and 1.
    EXPECT_EQ(vek::BasicGLView::counterPaint, 2u);
    log.flush();
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_DEBUG, "------->> [ 0 ] -----------------------------------------------"},
              ExpectedLine{vek::LOG_DEBUG, "BasicGLView::paintEvent"},
              ExpectedLine{vek::LOG_DEBUG, "BasicGLView::~paintEvent"},
              ExpectedLine{vek::LOG_DEBUG, "------->> [ 1 ] -----------------------------------------------"}});
}

TEST(BasicGLView, DefaultStepsOnlyTrace) {
    VEK_NEED_VIEW_GL("BasicGLView default steps");
    vektest::CaptureLogger log;
    // Set before the view exists, so that the initialisation step is traced as well.
    vek::BasicGLView::atomicDebugFlag = true;
    {
        // The base class on its own. The inner block destroys the view before the flag is cleared
        // and the log is read.
        vek::BasicGLView view;
        view.resize(120, 90);
        ASSERT_TRUE(showAndWait(view));
        settle();
        view.update();
        settle();
    }
    vek::BasicGLView::atomicDebugFlag = false;
    log.flush();
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_DEBUG, "BasicGLView::iniGL - override me"},
              ExpectedLine{vek::LOG_DEBUG, "BasicGLView::resizeGL, w:120, h:90"},
              ExpectedLine{vek::LOG_DEBUG, "BasicGLView::resizeGLF, w:120.000000, h:90.000000"},
              ExpectedLine{vek::LOG_DEBUG, "BasicGLView::renderGLF, w:120.000000, h:90.000000 - override me"},
              ExpectedLine{vek::LOG_DEBUG, "BasicGLView::paintOverlay2D"}});
}

TEST(BasicGLView, UpdateFromAWorkerThreadRepaintsOnce) {
    VEK_NEED_VIEW_GL("BasicGLView update from a thread");
    TriangleView view;
    view.resize(100, 100);
    ASSERT_TRUE(showAndWait(view));
    // Lets all paints from showing the window finish; a late one would be counted as the worker's.
    settle(200);
    const int before = view.renders;
    std::thread worker([&view] { view.updateGLWidget(); });
    // This thread processes no events until the worker has ended, so the request can only have
    // been queued.
    worker.join();
    EXPECT_EQ(view.renders, before);  // nothing painted in the worker
    const std::uint64_t end = vek::getMilliseconds() + 5000;
    while (view.renders == before && vek::getMilliseconds() < end) settle(10);
    // Keeps running after the first new frame, so that a second, unwanted one would be caught by
    // the exact count.
    settle(200);
    EXPECT_EQ(view.renders, before + 1);
}

TEST(BasicGLView, ListenersTakeEventsFirst) {
    VEK_NEED_VIEW_GL("BasicGLView events");
    TriangleView view;
    view.resize(100, 100);
    ASSERT_TRUE(showAndWait(view));
    int seen = 0;
    view.listenerMousePress += [&seen](const vek::XMouseEvent& e) {
        ++seen;
        // Marks the event as taken, which keeps it from mousePressEvent. The release has no
        // listener and goes through.
        e.setConsumed(true);
    };
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(view.presses, 0);   // consumed: the toolkit's handling never saw it
    EXPECT_EQ(view.releases, 1);  // no listener took it
    // Not switched on by this test, so the view does it itself; moves then arrive without a button
    // held.
    EXPECT_TRUE(view.hasMouseTracking());
}

namespace {
class TracingBasicView : public vek::Basic_GL_View {
public:
    QOpenGLFunctions_2_1& functions() { return *this; }
};
}  // namespace

TEST(Basic_GL_View, WithoutCallbacks) {
    VEK_NEED_VIEW_GL("Basic_GL_View without callbacks");
    vektest::CaptureLogger log;
    vek::Basic_GL_View::atomicDebugFlag = true;
    {
        vek::Basic_GL_View view;
        // Still hidden and without a context, so the zero height reaches no GL step; the first
        // size expected in the trace is 160 x 100.
        view.resize(160, 0);
        view.resize(160, 100);
        ASSERT_TRUE(showAndWait(view));
        settle();
        view.resize(200, 100);
        settle();
        view.update();
        settle();
        EXPECT_EQ(view.toString(), "XEventPropagation<Basic_GL_View>");
    }
    vek::Basic_GL_View::atomicDebugFlag = false;
    log.flush();
    // The driver text differs between machines, so the line is looked up and then expected by its
    // own text. If it is absent, value(0) is empty and the size check below fails.
    const QString version = log->texts().filter("Basic_XGL_View::initializeGL, driver:").value(0);
    EXPECT_GT(version.size(), QString("Basic_XGL_View::initializeGL, driver:").size());
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_INFO, version},
              ExpectedLine{vek::LOG_DEBUG, "Basic_XGL_View::iniGL - override me"},
              ExpectedLine{vek::LOG_DEBUG, "Basic_XGL_View::resizeG, w:160, h:100"},
              ExpectedLine{vek::LOG_DEBUG, "Basic_XGL_View::resizeGL, w:160, h:100, aspectRatio:1.600000"},
              ExpectedLine{vek::LOG_DEBUG, "Basic_XGL_View::renderGL, w:160, h:100 - override me"},
              ExpectedLine{vek::LOG_DEBUG, "Basic_XGL_View::resizeG, w:200, h:100"},
              ExpectedLine{vek::LOG_DEBUG, "Basic_XGL_View::renderGL, w:200, h:100 - override me"}});
}

TEST(Basic_GL_View, CallbacksDrawAndReceiveSizes) {
    VEK_NEED_VIEW_GL("Basic_GL_View callbacks and screenshot");
    vektest::CaptureLogger log;
    TracingBasicView view;
    int inits = 0;
    QList<QVector<float>> resizes, renders;
    // The callbacks are set before the window is shown, because initialisation runs once, at that
    // point.
    view.callbackIniGL = [&inits] { ++inits; };
    view.callbackResizeGL = [&resizes](int w, int h, float aspect) {
        resizes.append({float(w), float(h), aspect});
    };
    view.callbackRenderGL = [&renders, &view](int w, int h, float aspect) {
        renders.append({float(w), float(h), aspect});
        QOpenGLFunctions_2_1& gl = view.functions();
        gl.glViewport(0, 0, w, h);
        gl.glClearColor(0.f, 0.4f, 0.f, 1.f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        // With both matrices at identity, vertices are in clip coordinates from -1 to 1, so the
        // triangle scales with the window.
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        gl.glColor3f(1.f, 0.f, 1.f);
        gl.glBegin(GL_TRIANGLES);
        gl.glVertex2f(-0.8f, -0.8f);
        gl.glVertex2f(0.8f, -0.8f);
        gl.glVertex2f(0.f, 0.8f);
        gl.glEnd();
    };
    view.resize(256, 128);
    ASSERT_TRUE(showAndWait(view));
    settle();
    EXPECT_EQ(inits, 1);
    ASSERT_FALSE(resizes.isEmpty());
    EXPECT_EQ(resizes.last(), (QVector<float>{256.f, 128.f, 2.f}));
    ASSERT_FALSE(renders.isEmpty());
    EXPECT_EQ(renders.last(), (QVector<float>{256.f, 128.f, 2.f}));

    const QImage image = vektest::grabScreen(&view, "gl_basic_callbacks");
    ASSERT_EQ(image.size(), QSize(256, 128));
    EXPECT_TRUE(vektest::colourNear(image, 2, 2, QColor::fromRgbF(0, 0.4, 0)));
    // Pixel (128, 70) is the middle column slightly below the centre, inside the triangle; (2, 2)
    // is in the corner outside it.
    EXPECT_TRUE(vektest::colourNear(image, 128, 70, QColor(Qt::magenta)));

    // A replaced callback is the one the next step calls.
    int replaced = 0;
    view.callbackRenderGL = [&replaced](int, int, float) { ++replaced; };
    view.update();
    for (int i = 0; i < 500 && replaced == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // At least one, since the window system may ask for further paints.
    EXPECT_GE(replaced, 1);
    log.flush();
    // Replacing a callback must not initialise the view again.
    EXPECT_EQ(log->count("Basic_XGL_View::initializeGL, driver:"), 1);
}

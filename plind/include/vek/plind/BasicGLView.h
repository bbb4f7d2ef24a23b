#pragma once
// Base of widgets that draw with fixed-function OpenGL inside the framework's windows: a
// deriving view overrides the 3-D render step and the 2-D overlay and gets a perspective
// projection; listeners on the view receive its events like on every framework widget.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>
#include <QString>

namespace vek {

class XPainter;

class VEK_PLIND_EXPORT BasicGLView : public QOpenGLWidget,
                                     public XEventPropagation<BasicGLView>,
                                     public QOpenGLFunctions_2_1 {
public:
    BasicGLView();
    ~BasicGLView() override;

    bool event(QEvent* event) override;
    // Asks for a repaint; may be called from any thread.
    virtual void updateGLWidget();
    virtual float getModelDimension() { return 1.0f; }

    static XAtomic<bool> atomicDebugFlag;
    static unsigned int counterPaint;  // traced paints only

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintEvent(QPaintEvent* event) override;

    virtual void paintOverlay2D(XPainter& painter);
    // The projection set-up: viewport of the widget's size and a 45 degree perspective.
    virtual void resizeGLF(float w, float h, float aspect);
    // The 3-D drawing; clearing the buffers is up to it.
    virtual void renderGLF(float w, float h);
    virtual void iniGL();

    // False when the context lacks the OpenGL 2.1 functions: the GL steps are skipped.
    bool isGLReady() const { return glReady; }

    QString versionGL;

private:
    bool glReady = false;
};

}  // namespace vek

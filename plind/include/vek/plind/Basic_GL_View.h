#pragma once
// A light OpenGL view that hands its three steps (initialise, resize, render) to overridable
// operations and to function objects an owner sets without deriving.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT Basic_GL_View : public QOpenGLWidget,
                                       public XEventPropagation<Basic_GL_View>,
                                       public QOpenGLFunctions_2_1 {
public:
    Basic_GL_View();
    ~Basic_GL_View() override;

    bool event(QEvent* event) override;
    // Asks for a repaint; may be called from any thread.
    virtual void updateGLWidget();

    std::function<void()> callbackIniGL;
    std::function<void(int, int, float)> callbackResizeGL;
    std::function<void(int, int, float)> callbackRenderGL;

    static XAtomic<bool> atomicDebugFlag;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    virtual void iniGL();
    virtual void resizeGL(int w, int h, float aspect);
    virtual void renderGL(int w, int h, float aspect);

    // False when the context lacks the OpenGL 2.1 functions: the steps are skipped.
    bool isGLReady() const { return glReady; }

private:
    bool glReady = false;
};

}  // namespace vek

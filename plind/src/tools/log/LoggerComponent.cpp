/*
 * Builds the scrolling message area of the log window: it takes the appender's model, puts a row
 * view on it and places that view in a scroll pane.
 */
#include "vek/ExitHandling.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/RendererModelLogMessages.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/event/XMouseEvent.h"

namespace vek {

namespace {
constexpr const char* kSource = "plind/src/tools/log/LoggerComponent";
}

LoggerComponent::LoggerComponent(XLogWindow* w) : XPanel(true), window(w) {
    appender = dynamic_cast<AppenderGui*>(createAppenderGui());
    if (appender == nullptr)
        nullPointerHandling(kSource, 17, QStringLiteral("pAppenderGui == NULL"));
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    view = new RendererModelLogMessages(&appender->model(), window);
    // Ends the pre-view buffering of the appender.
    appender->model().setView(view);
    scrollPane = new XScrollPane(view);
    add(scrollPane, true);
    // A wheel event moves the rows by one whatever its size, upwards for a positive delta.
    view->listenerWheel +=
        [this](const XWheelEvent& event) { view->scrollRelative(event.delta() > 0 ? -1 : 1); };
}

// The window must have stored its new configuration before this call, because the view reads it
// from there; XLogWindow::setConfig() keeps that order.
void LoggerComponent::fromConfig() {
    if (view == nullptr) nullPointerHandling(kSource, 47, QStringLiteral("pRendererModel == NULL"));
    if (view->rendererLine == nullptr)
        nullPointerHandling(kSource, 48, QStringLiteral("pRendererModel->rendererLine == NULL"));
    view->applyConfig(window->getConfig());
}

void LoggerComponent::repaintLoggerCompo() {
    if (view != nullptr) view->update();
}

void LoggerComponent::setReadyToApend() { AppenderGui::atomicFlagReady = true; }

}  // namespace vek

#pragma once
// The rows of the log window: a painted scroll child that draws the visible messages of the
// GUI appender's model, one row each, and the row renderer that draws one row and writes the
// row prefix the window's copy operations use too.
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/Config_XLogWindow.h"
#include "vek/plind/PlindExport.h"

#include <QPen>

#include <atomic>
#include <vector>

class QTextStream;

namespace vek {

class LogMessage;
class ModelLogMessageGui;
class XLogWindow;
class XPainter;

class VEK_PLIND_EXPORT RendererLine {
public:
    RendererLine(ModelLogMessageGui* model, XLogWindow* window);
    virtual ~RendererLine() = default;

    // One row: paintRect is the view's area, rowRect the row's; mouse the mouse position;
    // h the horizontal position in characters (cuts the message text, not the prefix).
    virtual void drawLine(XPainter& painter, const QRect& paintRect, const QRect& rowRect,
                          const QPoint& mouse, bool notFirst, int row, int h);
    // "[000042] [ERROR] [12:00:01,000001] [000000] ": number, level, time, thread.
    static void writeTrailer(QTextStream& stream, const LogMessage* message, const char* format,
                             unsigned int afterComma);
    static QString trailer(const LogMessage* message, const char* format, unsigned int afterComma);
    // What a row shows: the prefix, a blank per indentation level and the text, whose first h
    // characters are cut when scrolled sideways.
    static QString rowText(const LogMessage* message, const Config_XLogWindow& look, int h);

    // Set by the view for one frame: the visible rows from frameFirst on and the selection,
    // taken from the model at once; without them each row asks the model.
    void setFrame(int first, const std::vector<LogMessage*>* rows,
                  const std::vector<LogMessage*>* selection) {
        frameFirst = first;
        frameRows = rows;
        frameSelection = selection;
    }

    int lineHeight = 20;
    int lineSpacing = 0;
    int marginLeft = 10;
    int marginTop = 10;
    int marginRight = 10;
    int marginBottom = 10;

private:
    const Config_XLogWindow& config() const;

    ModelLogMessageGui* model;
    XLogWindow* window;
    QPen pen;
    int frameFirst = 0;
    const std::vector<LogMessage*>* frameRows = nullptr;
    const std::vector<LogMessage*>* frameSelection = nullptr;
};

class VEK_PLIND_EXPORT RendererModelLogMessages : public BasicScrollChild {
public:
    // The window gives the look; without one the default look is used.
    RendererModelLogMessages(ModelLogMessageGui* model, XLogWindow* window);
    // The model forgets the view, so a late repaint request finds none.
    ~RendererModelLogMessages() override;

    int getRows() const override;
    int getColumns() const override { return 1000; }
    unsigned int getLinesPerClientRect() const override;
    QString toString() const override { return QStringLiteral("LogCompo"); }

    // The row under a point of the view (the mouse listeners' coordinates).
    int rowAt(const QPoint& point) const;
    // New extent, then the last rows in view.
    void repaintView();
    void applyConfig(const Config_XLogWindow& config);
    void scrollRelative(int rows);
    int getFirstVisibleRow() const { return firstVisible.load(); }
    int getLastVisibleRow() const { return lastVisible.load(); }
    ModelLogMessageGui* getModel() const { return model; }

    RendererLine* rendererLine = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModelLogMessageGui* model;
    XLogWindow* window;
    std::atomic<int> firstVisible{-1};
    std::atomic<int> lastVisible{-1};
};

}  // namespace vek

#pragma once
// The GUI log window fed by the logger: a single-instance tool window. So far its registry,
// its configuration node and showing or hiding an existing window; at most one exists, and
// the GUI kernel deletes a hidden one when the application quits.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XMainWindow.h"

#include <QRect>
#include <QString>

namespace vek {

class XNode;

class VEK_PLIND_EXPORT XLogWindow : public XMainWindow {
public:
    ~XLogWindow() override;
    QString vekType() const override;
    bool isToolWindow() const override { return true; }

    // The log window while one exists, else null.
    static XLogWindow* get_LogWindow();
    static bool isLogShown();

    // The title of the log window (kept for a window made later).
    static void setLogWinTitle(const QString& title);
    static QString logWinTitle();
    // Reads the node "AppenderGUI" (its "LogWindow" child is made when missing): the window's
    // visibility becomes the node's "enabled". Null without a GUI appender.
    static XLogWindow* fromNode(XNode* nodeAppender);
    // Hides (remembering the bounds) or shows the window; null without a GUI appender.
    static XLogWindow* showLog(bool show, bool saveState);
    // The node "AppenderGUI" below "XTools" with the visible flag, the default look and the
    // remembered bounds; nothing without a GUI appender.
    static void saveStateToXML(bool visible);

protected:
    explicit XLogWindow(QWidget* parent = nullptr);

private:
    static XLogWindow* logWindow;
    static QString title;
    static QRect rememberedBounds;
};

}  // namespace vek

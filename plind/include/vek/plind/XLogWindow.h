#pragma once
// The GUI log window fed by the logger. So far only its registry: at most one exists, and the
// GUI kernel deletes a hidden one when the application quits.
#include "vek/plind/PlindExport.h"

#include <QString>
#include <QWidget>

namespace vek {

class XNode;

class VEK_PLIND_EXPORT XLogWindow : public QWidget {
public:
    ~XLogWindow() override;
    // The log window while one exists, else null.
    static XLogWindow* get_LogWindow();

    // The title of the log window (kept for a window made later).
    static void setLogWinTitle(const QString& title);
    static QString logWinTitle();
    // Reads the node "AppenderGUI" (its "LogWindow" child is made when missing): the window's
    // visibility becomes the node's "enabled". Null without a GUI appender.
    static XLogWindow* fromNode(XNode* nodeAppender);

protected:
    explicit XLogWindow(QWidget* parent = nullptr);

private:
    static XLogWindow* logWindow;
    static QString title;
};

}  // namespace vek

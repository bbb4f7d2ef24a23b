#pragma once
// The plain-text editor: find from the start, count hits, line count, an extensible context
// menu and dropped files. Its own input handlers feed the event lists.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDropperFiles.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include <functional>

class QMenu;

namespace vek {

class VEK_PLIND_EXPORT XPlainTextEdit : public QPlainTextEdit,
                                        public XDropperFiles<XPlainTextEdit>,
                                        public XEventPropagation<XPlainTextEdit> {
    Q_OBJECT
public:
    explicit XPlainTextEdit(const QString& text = QString(), const QString& toolTip = QString());
    ~XPlainTextEdit() override;

    // Called with the standard context menu before it shows; replaces the one set before.
    void add_to_ContextMenu(std::function<void(QMenu*)> extension);
    // Selects the next hit after the cursor (from the start when asked); false when none.
    bool jumpFind(const QString& text, bool fromStart, QTextDocument::FindFlag flags);
    // Steps through every hit; the last one stays selected.
    unsigned int countFind(const QString& text, bool fromStart, QTextDocument::FindFlag flags);
    // Text blocks of the document: a final line feed opens one more.
    unsigned int linesCount() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(QMenu*)> _contextMenuExtension;
};

}  // namespace vek

#pragma once
// Two widgets side by side or one above the other with a movable divider, whose state is
// kept in a configuration node so windows reopen with the divider where the user left it.
#include "vek/XEventListener.h"
#include "vek/plind/AbstractWidgetContainer.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"

#include <QSplitter>

#include <functional>

namespace vek {

class XNode;
class XPanel;

// The toolkit base comes first: the meta-object code needs the QObject base in front.
class VEK_PLIND_EXPORT XSplitter : public QSplitter, public AbstractWidgetContainer {
    Q_OBJECT
public:
    explicit XSplitter(bool horizontal = true);
    ~XSplitter() override;

    // Appends the widget; returns the splitter.
    QWidget* add_widget(QWidget* widget) override;
    virtual void walkWidgetHierarchy(unsigned int depth,
                                     std::function<bool(QWidget*, unsigned int)> fn,
                                     unsigned int maxDepth);
    // "XSplitter, 2 widgets"
    virtual QString toString() const;

    XPanel* createPanelHorizontal();
    XPanel* createPanelVertical();
    // Not placed anywhere: the caller puts it where it belongs.
    XSplitter* createSplitter(bool horizontal);

    // False when the toolkit refused or the old widget is not here (logged).
    bool replace(QWidget* widgetOld, QWidget* widget);
    QWidget* widget_first() const;
    QWidget* widget_second() const;
    // The other one of the two; a widget that is neither ends the process.
    QWidget* widget_the_other(QWidget* widget) const;

    // -1 until a divider moved.
    int deviderPos() const { return _deviderPos; }
    void moveDevider(int position, int index);
    bool isEmpty() const { return count() == 0; }
    XSplitter* set_args(Qt::Orientation orientation, XGrowable growable);

    // The divider state goes to the "splitState" of the child "XSplitter" named name.
    void stateToNode(XNode* node, const QString& name) const;
    // A missing child or an unusable state leaves the splitter as it is; true when a stored
    // state was restored.
    bool nodeToState(const XNode* node, const QString& name);

    // Position and divider index of every move.
    XEventListener<std::function<void(int, int)>> listenerSplitterMoved;

private:
    int _deviderPos = -1;
};

}  // namespace vek

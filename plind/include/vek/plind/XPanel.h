#pragma once
// The layout container through which windows, dialogs, previews and editors are built: a
// frame with one layout and the framework's event propagation.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/AbstractWidgetContainer.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QLayout;

namespace vek {

// The toolkit base comes first: the meta-object code needs the QObject base in front.
class VEK_PLIND_EXPORT XPanel : public QFrame,
                                public AbstractWidgetContainer,
                                public XEventPropagation<XPanel> {
    Q_OBJECT
public:
    // Installs the layout when it is not null; a panel without layout gets one later.
    explicit XPanel(QLayout* layout);
    XPanel();
    // A vertical box layout for Qt::Vertical, a horizontal one for every other value.
    explicit XPanel(Qt::Orientation orientation);
    explicit XPanel(bool vertical);
    ~XPanel() override;

    // Number of layout items; 0 without layout.
    int countChildren() const;
    // The widget of a layout item; null for an item without widget, an index out of range or
    // a panel without layout (the last two logged).
    QWidget* widgetAt(int index) const;
    // True when an item of the layout holds exactly this widget.
    bool containsWidget(QWidget* widget) const;

    // Puts the widget at the end of the layout and makes the panel its parent; returns it.
    // A widget already in the panel is logged and left where it is.
    template <class T>
    T* add(T* widget, bool growable);

    // The panel's name is its object name.
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    bool hasName() const { return !objectName().isEmpty(); }

    virtual QString type_as_string() const { return QStringLiteral("XPanel"); }
    // Visits every widget of the layout with the depth (depth-first through panels and
    // splitters); a callback returning true ends this panel's loop. Callbacks get null for
    // items without widget.
    virtual void walkWidgetHierarchy(unsigned int depth,
                                     std::function<bool(QWidget*, unsigned int)> fn,
                                     unsigned int maxDepth);
    // "XPanel@name,{@name}, children:2"
    QString toString() const override;

    // Fired after every change of the contents.
    XEventListener<std::function<void()>> listenerChanged;

    // Paint a debug frame around every panel, in this colour.
    static XAtomic<bool> atomicFlagDrawDebugRect;
    static QColor colFrameDebug;

protected:
    QWidget* add_widget(QWidget* widget) override;
    bool event(QEvent* event) override;

    QLayout* lay = nullptr;
};

}  // namespace vek

#include "vek/plind/inline/XPanel_inline.h"

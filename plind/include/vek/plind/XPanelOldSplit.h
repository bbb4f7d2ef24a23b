#pragma once
// The panel that shows two widgets with a divider bar between them. The divider's place is a
// percentage of the free extent, dragged with the left button and kept within two limits.
#include "vek/XEventListener.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/event/XMouseDelta.h"
#include "vek/plind/event/XMouseEventListener.h"

#include <QColor>
#include <QRect>

#include <functional>
#include <vector>

namespace vek {

class SplitLayout;
class XPanelOldSplit;

class VEK_PLIND_EXPORT XSplitPanelEvent {
public:
    enum LIMITS : int { AREA_NEUTRAL = 0, MIN_REACHED = 1, MAX_REACHED = 2 };

    XSplitPanelEvent(XPanelOldSplit* panel, float percent, LIMITS limits);
    XSplitPanelEvent(const XSplitPanelEvent&) = default;
    XSplitPanelEvent& operator=(const XSplitPanelEvent&) = default;

    float percent() const { return _percent; }
    LIMITS limits() const { return _limits; }
    QString toString() const;

private:
    float _percent;
    LIMITS _limits;
};

class VEK_PLIND_EXPORT SplitMouse : public XMouseEventListener {
public:
    explicit SplitMouse(XPanelOldSplit* panel) : panelSplit(panel) {}

    void mousePressLeft(const XMouseEvent& e) override;
    void mousePressRight(const XMouseEvent& e) override;
    void mouseDragLeft(const XMouseEvent& e) override;
    void mouseEnter(const XEnterEvent& e) override;
    void mouseLeave(const XEnterEvent& e) override;
    void mouseDoubleClick(const XMouseEvent& e) override;

    XPanelOldSplit* panelSplit;
    float percentAtPress = 50.0f;
    QRect rectAtPress;
    float percentMin = 5.0f;
    float percentMax = 95.0f;
};

// The divider bar; its mouse events go to its SplitMouse.
class VEK_PLIND_EXPORT Splitter : public XPanel {
    Q_OBJECT
public:
    explicit Splitter(XPanelOldSplit* panel);
    ~Splitter() override;

    void setBackground(const QColor& colour);
    QString type_as_string() const override { return toString(); }
    QString toString() const override { return QStringLiteral("Splitter"); }

    SplitMouse splitMouse;
};

class VEK_PLIND_EXPORT XPanelOldSplit : public XPanel {
    Q_OBJECT
public:
    // flagVert: the two widgets side by side.
    explicit XPanelOldSplit(bool flagVert = true);
    ~XPanelOldSplit() override;

    void setWidgets(QWidget* w1, QWidget* w2, float percent);
    void setWidget1(QWidget* widget);
    void setWidget2(QWidget* widget);
    QWidget* getWidget1();
    const QWidget* getWidget1() const;
    QWidget* getWidget2();
    const QWidget* getWidget2() const;
    QWidget* getWidgetOpposite(QWidget* widget);
    const QWidget* getWidgetOpposite(const QWidget* widget) const;
    bool isWidget1(const QWidget* widget) const;
    bool isWidget2(const QWidget* widget) const;
    int countComponents() const;
    int widgetsFromLayout(std::vector<QWidget*>& widgets);

    virtual bool replaceWidget(QWidget* newWidget, QWidget* oldWidget);
    bool widgetReplace(QWidget* oldWidget, QWidget* newWidget);
    void swapWidgets();

    void setFlagVert(bool flagVert);
    bool isFlagVert() const;
    float getPercentDevider() const;
    // Clamped to the divider's limits; without a divider the default limits apply.
    void setPercentDevider(float percent);
    float getPercentMin() const;
    float getPercentMax() const;
    void setPercentMin(float percent);
    void setPercentMax(float percent);
    int getDimDevider() const;
    void setColorSplitter(const QColor& colour) { colorSplitter = colour; }
    void setColorHighlightSplitter(const QColor& colour) { colorHighlightSplitter = colour; }

    // Deletes every widget, the divider included.
    void removeAll();
    // A panel that lost one widget goes back to holding the other one alone.
    void checkSplitterLogic();

    // The new split panel takes the place of current in its parent's layout; null (WARN) when
    // either is null or current has no parent or the parent no layout.
    static XPanelOldSplit* split(QWidget* current, QWidget* added, bool flagVert);
    // Undoes a split: the opposite widget takes the split panel's place; returns it.
    static QWidget* removeComponent(QWidget* component, bool deleteWidget);

    QString type_as_string() const override { return toString(); }
    QString toString() const override { return QStringLiteral("XPanelSplit"); }

    SplitLayout* getSplitLayout() const { return layoutSplit; }
    Splitter* getSplitter() const { return splitter; }

    XEventListener<std::function<void(XSplitPanelEvent)>> listenerSplit;

private:
    friend class SplitMouse;
    void relayout();
    Splitter* createSplitter();

    SplitLayout* layoutSplit = nullptr;
    Splitter* splitter = nullptr;
    XMouseDelta delta;
    QColor colorSplitter;
    QColor colorHighlightSplitter;
};

class VEK_PLIND_EXPORT ActionSwap : public XAction {
public:
    explicit ActionSwap(XPanelOldSplit* panel);
    void doAction() override;

private:
    XPanelOldSplit* panelSplit;
};

class VEK_PLIND_EXPORT ActionOrientation : public XAction {
public:
    explicit ActionOrientation(XPanelOldSplit* panel);
    void doAction() override;

private:
    XPanelOldSplit* panelSplit;
};

}  // namespace vek

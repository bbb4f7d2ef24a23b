#pragma once
// The application-wide event filter: named general filters that may swallow an event for the
// whole application, and the printing of events for debugging.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XFilterQEvents.h"

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

namespace vek {

class VEK_PLIND_EXPORT EventFilter : public QObject {
    Q_OBJECT
public:
    using GeneralFilter = std::function<bool(QObject*, QEvent*)>;
    using TypeSet = std::unordered_set<int>;

    explicit EventFilter(QObject* parent = nullptr);
    ~EventFilter() override;

    // False (ERROR) for an empty name or one added before.
    bool add_general_filter(const QString& name, GeneralFilter filter);
    // False (ERROR) for an empty or unknown name; a known one is taken out with its filter.
    bool remove_general_filter(const QString& name);
    quint64 size() const { return quint64(generalFilters.size()); }

    bool eventFilter(QObject* obj, QEvent* event) override;

    void setDebug(int flags) { debugOutputFlags = flags; }
    bool isDebug() const { return (debugOutputFlags & 2) != 0; }
    bool isDebugHierarchy() const { return (debugOutputFlags & 6) == 6; }
    TypeSet& get_whiteList() { return whiteList; }
    TypeSet& get_blackList() { return blackList; }
    void set_whiteList(const TypeSet& types);
    void set_blackList(const TypeSet& types);
    QString get_filter() const { return filter; }

    XFilterQEvents get_what_you_see() const;
    void set_what_you_see(const XFilterQEvents& settings);
    void show_filter(unsigned int indent) const;

    // Optional hooks of an owner, fired while debug output is on: an outside list (used only
    // when it is a list of void(QMouseEvent*)) and the events whose class name is filter.
    AbstractXEventListener* mouseListener = nullptr;
    XEventListener<std::function<void(QEvent*)>> listenerEvent;
    QString filter;

private:
    void printEvent(QObject* obj, QEvent* event) const;

    std::vector<GeneralFilter> generalFilters;
    std::vector<QString> generalFilterNames;  // same order as generalFilters
    TypeSet blackList;
    TypeSet whiteList;
    int debugOutputFlags = 0;
};

}  // namespace vek

#pragma once
// The store behind the log window: every message copy the GUI appender received, the rows
// that pass the window's level mask and filter list, and the selected rows, under one mutex
// (the logger thread appends while the GUI thread reads).
#include "vek/plind/PlindExport.h"
#include "vek/XAtomic.h"

#include <QMutex>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

namespace vek {

class LogFilterList;
class LogMessage;
class RendererModelLogMessages;

class VEK_PLIND_EXPORT ModelLogMessageGui {
public:
    // FATAL, ERROR, WARN, INFO, TEST, CMD, send, receive and STATE.
    static constexpr unsigned int DEFAULT_MASK = 0xBDE;

    ModelLogMessageGui() = default;
    ModelLogMessageGui(const ModelLogMessageGui&) = delete;
    ModelLogMessageGui& operator=(const ModelLogMessageGui&) = delete;
    virtual ~ModelLogMessageGui();

    // Takes over the copy; it becomes a row unless paused or filtered out.
    void append(LogMessage* copy);
    // Deletes every copy and empties the rows and the selection.
    void clear();
    // The row; outside the rows a debug line and the first row (null without rows).
    LogMessage* at(int row) const;
    int countFiltered() const;
    std::vector<LogMessage*> getSelected() const;
    std::vector<LogMessage*> getFiltered() const;
    // The rows first .. first + count - 1 (fewer at the end) and the selection, under one
    // lock: a frame of the row view takes the mutex once, not once per row.
    void snapshot(int first, int count, std::vector<LogMessage*>& rows,
                  std::vector<LogMessage*>& selection) const;
    // With replace the selection becomes rows min..max (both in range). The time from the
    // lower to the upper row in microseconds, -1 when a row is out of range or nothing is
    // selected.
    qint64 selectRange(int rowA, int rowB, bool replace);

    unsigned int getLogLevelMask() const;
    // Stores the mask and rebuilds the rows; the selection stays.
    void setLogLevelMask(unsigned int mask);
    void setLogFilterList(std::shared_ptr<LogFilterList> filters);
    // While paused new copies are stored but do not become rows; resuming rebuilds the rows.
    void setPause(bool pause);
    bool isPaused() const { return paused; }

    // The row view that paints the model: set by the log window's row view, cleared when that
    // view is destroyed; read and cleared in the GUI thread.
    RendererModelLogMessages* getView() const { return view.load(); }
    void setView(RendererModelLogMessages* v) { view.store(v); }

private:
    bool passes(const LogMessage* message) const;  // mutex held
    void rebuildFiltered();                        // mutex held

    std::vector<LogMessage*> all;
    std::vector<LogMessage*> filtered;
    std::vector<LogMessage*> selected;
    mutable QMutex mutex;
    unsigned int mask = DEFAULT_MASK;
    std::shared_ptr<LogFilterList> filterList;
    XAtomic<bool> paused{false};
    std::atomic<RendererModelLogMessages*> view{nullptr};
};

}  // namespace vek

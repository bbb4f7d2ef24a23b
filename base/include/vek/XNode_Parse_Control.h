#pragma once
// Progress and cancel record of one XML parse: the parser writes its progress here, any thread
// may read it or set the cancel flag, and the callbacks run in the GUI thread at every progress
// checkpoint and when a file parse has ended.
#include "vek/BaseExport.h"
#include "vek/XEventListener.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace vek {

class XNode;

class VEK_BASE_EXPORT XNode_Parse_Control {
public:
    using CallBack = std::function<void(XNode_Parse_Control&)>;

    // Characters read between two progress checkpoints.
    static constexpr std::uint32_t BYTES_BETWEEN_TIME_CALLS = 500000;

    XNode_Parse_Control();
    // Notifications already posted for the source stay with the source.
    XNode_Parse_Control(XNode_Parse_Control&& other);
    XNode_Parse_Control& operator=(XNode_Parse_Control&& other);
    XNode_Parse_Control(const XNode_Parse_Control&) = delete;
    XNode_Parse_Control& operator=(const XNode_Parse_Control&) = delete;
    // Notifications still on their way to the GUI thread are skipped once the record is gone;
    // one running at that moment is waited for. A callback must not destroy its record.
    ~XNode_Parse_Control();

    // Cancel off, percent 0, times 0, no result; processed and total stay.
    void reset();
    bool isDone() const { return cancel.load() || percent.load() == 100; }
    bool isOK() const { return percent.load() == 100 && result.load() != nullptr; }
    std::uint64_t time_consumption() const { return lastTime.load() - startTime.load(); }
    QString toString() const;

    XNode* getResult() const { return result.load(); }

    // Posts a call of the listeners to the GUI thread (at once when called there). Nothing is
    // posted while the list is empty.
    void notifyListeners();

    std::atomic<bool> cancel{false};
    std::atomic<int> percent{0};
    std::atomic<std::uint64_t> startTime{0};  // microseconds
    std::atomic<std::uint64_t> lastTime{0};   // last checkpoint, end of a successful parse
    std::atomic<std::int64_t> processed{0};   // characters read up to the last checkpoint
    std::atomic<std::int64_t> total{0};       // characters of the text being parsed
    std::atomic<XNode*> result{nullptr};      // root of a parsed file; not owned
    XEventListener<CallBack> listeners;

private:
    struct Handle;
    std::shared_ptr<Handle> handle_;
};

}  // namespace vek

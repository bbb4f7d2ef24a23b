#pragma once
// Process-wide time statistics: timing slots with a number, the creating thread, a kind, a
// stopwatch and begin and end messages; handles that stop their slot when they go; and the
// collector that hands slots out, sorts copies of them and reports them.
#include "vek/BaseExport.h"
#include "vek/XStopwatch.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class XTimeStats;

class VEK_BASE_EXPORT XTimeSlot_Impl {
public:
    struct SLOT {
        enum SLOT_TYPE : unsigned int {
            STANDARD = 0,
            READ = 1,
            WRITE = 2,
            CALC = 3,
            CREATE = 4,
            PARSE = 5,
            CONVERT = 6,
            GUI = 7,
            OPENGL = 8,
            TESTING = 9,
            SLEEP = 10
        };
    };

    XTimeSlot_Impl();
    XTimeSlot_Impl(const XTimeSlot_Impl& other);
    XTimeSlot_Impl(XTimeSlot_Impl&& other) noexcept;
    XTimeSlot_Impl& operator=(const XTimeSlot_Impl& other);
    XTimeSlot_Impl& operator=(XTimeSlot_Impl&& other) noexcept;
    ~XTimeSlot_Impl();

    void start();
    void stop();
    void setMessage(const QString& text);
    // Sets the end message and stops the slot when it still runs.
    void setMessageEnd(const QString& text);
    QString messageBegin() const;
    QString messageEnd() const;

    SLOT::SLOT_TYPE getSlotType() const;
    XTimeSlot_Impl& setSlotType(SLOT::SLOT_TYPE type);
    XTimeSlot_Impl& setType_STANDARD() { return setSlotType(SLOT::STANDARD); }
    XTimeSlot_Impl& setType_READ() { return setSlotType(SLOT::READ); }
    XTimeSlot_Impl& setType_WRITE() { return setSlotType(SLOT::WRITE); }
    XTimeSlot_Impl& setType_CALC() { return setSlotType(SLOT::CALC); }
    XTimeSlot_Impl& setType_CREATE() { return setSlotType(SLOT::CREATE); }
    XTimeSlot_Impl& setType_PARSE() { return setSlotType(SLOT::PARSE); }
    XTimeSlot_Impl& setType_CONVERT() { return setSlotType(SLOT::CONVERT); }
    XTimeSlot_Impl& setType_GUI() { return setSlotType(SLOT::GUI); }
    XTimeSlot_Impl& setType_OPENGL() { return setSlotType(SLOT::OPENGL); }
    XTimeSlot_Impl& setType_TESTING() { return setSlotType(SLOT::TESTING); }
    XTimeSlot_Impl& setType_SLEEP() { return setSlotType(SLOT::SLEEP); }

    bool isStarted() const { return started_.load(); }
    bool isStopped() const { return stopped_.load(); }
    bool isValid() const;
    bool isStartedButNotStopped() const;
    std::uint64_t delta() const;  // microseconds, 0 unless valid
    unsigned int getNumber() const { return number_.load(); }
    int getThreadID() const { return threadID_.load(); }
    const XStopwatch& getStopwatch() const { return stopwatch_; }

    QString toString(std::uint64_t sumOfDeltas) const;
    void show(unsigned int indent) const;

    static QString slot_type_to_string(unsigned int type);  // "READ"
    static QString slotTypeToString(unsigned int type);     // "____READ", 8 characters

private:
    friend class XTimeSlot;
    friend class XTimeStats;

    // Makes the record new again for another slot, keeping its storage and generation.
    void renew(unsigned int number, int threadID);

    QString messageBegin_;
    QString messageEnd_;
    std::atomic<bool> started_;
    std::atomic<bool> stopped_;
    mutable QMutex mutex_;
    XStopwatch stopwatch_;
    std::atomic<int> threadID_;
    std::atomic<unsigned int> number_;
    unsigned int slotType;
    // Raised each time the collector clears the record; handles of an older generation are
    // stale and leave the record alone.
    std::atomic<unsigned int> generation_;
};

// A handle on a slot of the collector; stops a running slot when it goes. Copies share the
// slot. A handle whose slot was cleared since is stale: it does nothing, and -> reaches the
// collector's stand-by record instead.
class VEK_BASE_EXPORT XTimeSlot {
public:
    XTimeSlot() = default;
    explicit XTimeSlot(XTimeSlot_Impl* record);
    XTimeSlot(const XTimeSlot& other) = default;
    XTimeSlot(XTimeSlot&& other) noexcept;
    XTimeSlot& operator=(const XTimeSlot& other) = default;
    XTimeSlot& operator=(XTimeSlot&& other) noexcept;
    virtual ~XTimeSlot();

    XTimeSlot_Impl* operator->() const;
    explicit operator bool() const { return isReadyToUse(); }
    bool isReadyToUse() const;

private:
    friend class XTimeStats;
    XTimeSlot(XTimeSlot_Impl* record, unsigned int generation)
        : record_(record), generation_(generation) {}
    bool isCurrent() const;

    XTimeSlot_Impl* record_ = nullptr;
    unsigned int generation_ = 0;
};

class VEK_BASE_EXPORT XTimeStats {
public:
    struct SORT {
        enum SORT_TYPE : unsigned int { NUMBER = 0, THREAD = 1, DELTA_TIME = 2, TYPE_SLOT = 3 };
    };

    explicit XTimeStats(unsigned int maxSlots = 0x10000);
    ~XTimeStats();
    XTimeStats(const XTimeStats&) = delete;
    XTimeStats& operator=(const XTimeStats&) = delete;

    static XTimeStats* getInstance();
    static XTimeSlot start_slot(const QString& message);
    XTimeSlot startSlot(const QString& message);
    // Stops previous and starts a slot of its kind; the message falls back to the previous
    // slot's end message, then to its begin message.
    static XTimeSlot chain_slot(XTimeSlot& previous, const QString& message);

    std::vector<XTimeSlot_Impl> getSortedSlotsCopy(SORT::SORT_TYPE key, bool ascending);
    static std::uint64_t getSumOfDeltas(const std::vector<XTimeSlot_Impl>& records);
    std::vector<QString> getSortedStringArray(std::uint64_t& sum, SORT::SORT_TYPE key);
    bool hasTimeSlots();
    void clear();
    void setMaxSlots(unsigned int maxSlots);
    QString toString();
    void show(unsigned int indent, SORT::SORT_TYPE key);
    void show(SORT::SORT_TYPE key) { show(0, key); }
    static void show_slots(unsigned int indent, SORT::SORT_TYPE key);
    static void show_slots(SORT::SORT_TYPE key) { show_slots(0, key); }
    static QString sortTypeToString(unsigned int key);

    static std::atomic<bool> atomicFlagEnabled;

private:
    friend class XTimeSlot;
    static XTimeSlot_Impl& dummy();
    XTimeSlot_Impl* createSlotImpl(unsigned int& generation);
    XTimeSlot_Impl& recordAt(unsigned int index);
    void renewAll(const char* what, unsigned int value);

    QMutex mutex_;
    std::atomic<int> countSlots;
    // Records in fixed chunks that are never freed while the collector lives, so a handle's
    // address stays valid across clear() and setMaxSlots().
    std::vector<std::unique_ptr<XTimeSlot_Impl[]>> chunks_;
    std::atomic<unsigned int> maxSlots_;
};

// A demonstration of slots on a pool thread.
VEK_BASE_EXPORT void someStupidThreadTest();

}  // namespace vek

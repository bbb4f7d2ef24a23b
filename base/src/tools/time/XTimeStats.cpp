/*
 * Records named time measurements from many threads in one table and prints them sorted, with
 * their share of the total. startSlot takes the next free record, starts it and returns an
 * XTimeSlot handle whose destructor stops it. Clearing keeps the records for reuse and raises
 * their generation, so an older handle no longer matches and its calls land on a shared dummy
 * record. The same dummy serves when recording is disabled or the table is full. The table's
 * mutex_ covers the chunks and changes of the slot count; a record's own mutex_ covers its texts
 * and type.
 */
#include "vek/XTimeStats.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/VekTime.h"
#include "vek/XMutexLocker.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace vek {

namespace {

// Marks the shared dummy record; start() keeps quiet when a record with this text is started
// again.
const char* const DUMMY_MESSAGE = "DUMMY-LOOP";
// Records are allocated in blocks of this size, so the table grows without moving records that
// handles point to.
constexpr unsigned int CHUNK = 1024;

struct SlotTexts {
    const char* plain;
    const char* padded;
};
// Indexed by the slot type number, so the entries must keep their order. The second text is filled
// up to eight characters to line up columns.
const SlotTexts slotTexts[] = {
    {"STANDARD", "STANDARD"}, {"READ", "____READ"},   {"WRITE", "___WRITE"},
    {"CALC", "____CALC"},     {"CREATE", "__CREATE"}, {"PARSE", "___PARSE"},
    {"CONVERT", "_CONVERT"},  {"GUI", "_____GUI"},    {"OPENGL", "__OPENGL"},
    {"TESTING", "_TESTING"},  {"SLEEP", "___SLEEP"},
};
constexpr unsigned int slotTextCount = sizeof(slotTexts) / sizeof(slotTexts[0]);

}  // namespace

// ---- XTimeSlot_Impl ------------------------------------------------------------------------

XTimeSlot_Impl::XTimeSlot_Impl()
    : started_(false),
      stopped_(false),
      threadID_(0),
      number_(0),
      slotType(SLOT::STANDARD),
      generation_(0) {}

// The mutex is not copied, as each record has its own; the source's is held while its texts are
// read.
XTimeSlot_Impl::XTimeSlot_Impl(const XTimeSlot_Impl& other)
    : started_(other.started_.load()),
      stopped_(other.stopped_.load()),
      stopwatch_(other.stopwatch_),
      threadID_(other.threadID_.load()),
      number_(other.number_.load()),
      generation_(other.generation_.load()) {
    QMutexLocker lock(&other.mutex_);
    messageBegin_ = other.messageBegin_;
    messageEnd_ = other.messageEnd_;
    slotType = other.slotType;
}

XTimeSlot_Impl::XTimeSlot_Impl(XTimeSlot_Impl&& other) noexcept : XTimeSlot_Impl() {
    operator=(std::move(other));
}

// The two mutexes are held one after the other and never together, so two records assigned to each
// other from different threads cannot deadlock.
XTimeSlot_Impl& XTimeSlot_Impl::operator=(const XTimeSlot_Impl& other) {
    if (&other == this) return *this;
    QString begin, end;
    unsigned int type = 0;
    {
        QMutexLocker lock(&other.mutex_);
        begin = other.messageBegin_;
        end = other.messageEnd_;
        type = other.slotType;
    }
    {
        QMutexLocker lock(&mutex_);
        messageBegin_ = begin;
        messageEnd_ = end;
        slotType = type;
    }
    started_.store(other.started_.load());
    stopped_.store(other.stopped_.load());
    stopwatch_ = other.stopwatch_;
    threadID_.store(other.threadID_.load());
    number_.store(other.number_.load());
    generation_.store(other.generation_.load());
    return *this;
}

// Leaves the source unstarted, without texts and with a reset stopwatch, while its thread id,
// number and generation stay.
XTimeSlot_Impl& XTimeSlot_Impl::operator=(XTimeSlot_Impl&& other) noexcept {
    if (&other == this) return *this;
    QString begin, end;
    unsigned int type = 0;
    {
        QMutexLocker lock(&other.mutex_);
        begin = std::move(other.messageBegin_);
        end = std::move(other.messageEnd_);
        other.messageBegin_.clear();
        other.messageEnd_.clear();
        type = other.slotType;
    }
    {
        QMutexLocker lock(&mutex_);
        messageBegin_ = std::move(begin);
        messageEnd_ = std::move(end);
        slotType = type;
    }
    started_.store(other.started_.exchange(false));
    stopped_.store(other.stopped_.exchange(false));
    stopwatch_ = other.stopwatch_;
    other.stopwatch_.reset();
    threadID_.store(other.threadID_.load());
    number_.store(other.number_.load());
    generation_.store(other.generation_.load());
    return *this;
}

XTimeSlot_Impl::~XTimeSlot_Impl() = default;

// Does not touch generation_: renewAll raises it when the slots are dropped, and a record handed
// out again keeps that value so the new handle matches.
void XTimeSlot_Impl::renew(unsigned int number, int threadID) {
    QMutexLocker lock(&mutex_);
    messageBegin_.clear();
    messageEnd_.clear();
    slotType = SLOT::STANDARD;
    started_.store(false);
    stopped_.store(false);
    stopwatch_.reset();
    threadID_.store(threadID);
    number_.store(number);
}

void XTimeSlot_Impl::start() {
    if (!started_.exchange(true)) {
        stopwatch_.start();
        return;
    }
    if (!XTimeStats::atomicFlagEnabled.load()) return;
    // Slots beyond the limit share the dummy and start it again and again, so its repeated start
    // is not reported.
    const QString begin = messageBegin();
    if (begin != QLatin1String(DUMMY_MESSAGE))
        logErrorF("XTimeSlot_Impl::start_global, already started!, msg '$'", begin);
}

// Takes no lock on mutex_, because setMessageEnd and ~XTimeSlot call it while they hold that
// mutex.
void XTimeSlot_Impl::stop() {
    if (stopped_.exchange(true)) {
        logErrorF("XTimeSlot_Impl::stop, already stopped!");
        return;
    }
    stopwatch_.stop();
}

void XTimeSlot_Impl::setMessage(const QString& text) {
    QMutexLocker lock(&mutex_);
    messageBegin_ = text;
}

// Also ends the measurement unless it has been stopped before; in that case just the text changes.
void XTimeSlot_Impl::setMessageEnd(const QString& text) {
    QMutexLocker lock(&mutex_);
    messageEnd_ = text;
    if (!stopped_.load()) stop();
}

QString XTimeSlot_Impl::messageBegin() const {
    QMutexLocker lock(&mutex_);
    return messageBegin_;
}

QString XTimeSlot_Impl::messageEnd() const {
    QMutexLocker lock(&mutex_);
    return messageEnd_;
}

XTimeSlot_Impl::SLOT::SLOT_TYPE XTimeSlot_Impl::getSlotType() const {
    QMutexLocker lock(&mutex_);
    return static_cast<SLOT::SLOT_TYPE>(slotType);
}

XTimeSlot_Impl& XTimeSlot_Impl::setSlotType(SLOT::SLOT_TYPE type) {
    QMutexLocker lock(&mutex_);
    slotType = type;
    return *this;
}

bool XTimeSlot_Impl::isValid() const { return stopwatch_.isStarted() && stopwatch_.isStopped(); }

bool XTimeSlot_Impl::isStartedButNotStopped() const {
    return stopwatch_.isStarted() && !stopwatch_.isStopped();
}

// A record that is unstarted or still running counts as 0, so it adds nothing to sums and sorts
// among the shortest.
std::uint64_t XTimeSlot_Impl::delta() const {
    return isValid() ? stopwatch_.elapsed_time_microSeconds() : 0;
}

// sumOfDeltas is the base for the percentage: a delta of 250 with a sum of 1000 gives 25 %. With
// 0, as show() passes, a placeholder text stands there instead.
QString XTimeSlot_Impl::toString(std::uint64_t sumOfDeltas) const {
    QStringList parts;
    parts << formatFillZero(3, number_.load()) << formatFillZero(6, threadID_.load());
    QString begin, end;
    unsigned int type = 0;
    {
        QMutexLocker lock(&mutex_);
        begin = messageBegin_;
        end = messageEnd_;
        type = slotType;
    }
    parts << slotTypeToString(type);
    if (isValid()) {
        parts << VekTime(stopwatch_.getTimeStart()).getTimeString(0x170);
        parts << stopwatch_.toStringMicroseconds(true);
        const QString share = sumOfDeltas == 0
                                  ? QStringLiteral("??,000")
                                  : formatPercent(double(delta()) / double(sumOfDeltas) * 100.0, 3);
        parts << share + QStringLiteral(" %");
    } else if (isStartedButNotStopped()) {
        parts << VekTime(stopwatch_.getTimeStart()).getTimeString(0x170);
        parts << QStringLiteral("RUNNING") + QString(22, QLatin1Char(' '));
    } else {
        parts << QStringLiteral("SLOT-NOT-VALID") + QString(32, QLatin1Char(' '));
    }
    parts << (begin.isEmpty() ? QStringLiteral("*") : begin);
    parts << (end.isEmpty() ? QStringLiteral("~") : end);
    return parts.join(QStringLiteral(", "));
}

void XTimeSlot_Impl::show(unsigned int indent) const { logDebugF(indent, toString(0)); }

QString XTimeSlot_Impl::slot_type_to_string(unsigned int type) {
    if (type < slotTextCount) return QLatin1String(slotTexts[type].plain);
    return xprintF("SLOT:$ ?", type);
}

QString XTimeSlot_Impl::slotTypeToString(unsigned int type) {
    if (type < slotTextCount) return QLatin1String(slotTexts[type].padded);
    return xprintF("UNKNOWN-SLOT:$", type);
}

// ---- XTimeSlot -----------------------------------------------------------------------------

XTimeSlot::XTimeSlot(XTimeSlot_Impl* record)
    : record_(record), generation_(record != nullptr ? record->generation_.load() : 0) {}

// The source loses its record, so just one handle stops it at the end.
XTimeSlot::XTimeSlot(XTimeSlot&& other) noexcept
    : record_(other.record_), generation_(other.generation_) {
    other.record_ = nullptr;
}

XTimeSlot& XTimeSlot::operator=(XTimeSlot&& other) noexcept {
    if (&other != this) {
        record_ = other.record_;
        generation_ = other.generation_;
        other.record_ = nullptr;
    }
    return *this;
}

XTimeSlot::~XTimeSlot() {
    if (record_ == nullptr) return;
    // Under the record's mutex, so a clear cannot renew the record between check and stop.
    QMutexLocker lock(&record_->mutex_);
    // A different generation means the record has been cleared and may now belong to another slot,
    // so it must not be stopped.
    if (record_->generation_.load() != generation_) return;
    if (record_->isStarted() && !record_->isStopped()) record_->stop();
}

bool XTimeSlot::isCurrent() const {
    return record_ != nullptr && record_->generation_.load() == generation_;
}

// A stale handle yields the dummy, so late calls through it do not reach the record's next user.
XTimeSlot_Impl* XTimeSlot::operator->() const {
    if (record_ == nullptr) VEK_NULL_FATAL(QStringLiteral("slot == NULL"));
    if (!isCurrent()) return &XTimeStats::dummy();
    return record_;
}

// True for a handle on the dummy as well, since renewAll does not raise that record's generation.
bool XTimeSlot::isReadyToUse() const { return isCurrent(); }

// ---- XTimeStats ----------------------------------------------------------------------------

XTimeSlot_Impl& XTimeStats::dummy() {
    static XTimeSlot_Impl record;
    return record;
}

XTimeStats::XTimeStats(unsigned int maxSlots) : countSlots(0), maxSlots_(maxSlots) {
    chunks_.reserve(maxSlots / CHUNK + 1);
}

XTimeStats::~XTimeStats() = default;

XTimeStats* XTimeStats::getInstance() {
    static XTimeStats instance(0x10000);
    return &instance;
}

// The caller must hold mutex_, since missing chunks are added here. With 1024 records per chunk,
// index 2500 is record 452 of chunk 2.
XTimeSlot_Impl& XTimeStats::recordAt(unsigned int index) {
    const unsigned int chunk = index / CHUNK;
    while (chunks_.size() <= chunk) chunks_.emplace_back(new XTimeSlot_Impl[CHUNK]);
    return chunks_[chunk][index % CHUNK];
}

// Gives the record and, through the parameter, its generation read under the same lock, so a clear
// that follows makes the new handle stale.
XTimeSlot_Impl* XTimeStats::createSlotImpl(unsigned int& generation) {
    QMutexLocker lock(&mutex_);
    XTimeSlot_Impl* record = &dummy();
    if (atomicFlagEnabled.load()) {
        const unsigned int count = static_cast<unsigned int>(countSlots.load());
        // Records are not reclaimed one by one: once the limit is reached new slots go to the
        // dummy until clear() or setMaxSlots().
        if (count >= maxSlots_.load()) {
            logWarningF("XTimeStats::createSlotImpl - maximum Slots size_range is:$",
                        maxSlots_.load());
        } else {
            const unsigned int me = getCurrentThreadID();
            record = &recordAt(count);
            // The number of a slot is its index in the table, and the main thread is stored as id
            // 0.
            record->renew(count, Logger::isMainThread(me) ? 0 : static_cast<int>(me));
            countSlots.store(static_cast<int>(count + 1));
        }
    }
    generation = record->generation_.load();
    return record;
}

XTimeSlot XTimeStats::startSlot(const QString& message) {
    unsigned int generation = 0;
    XTimeSlot_Impl* record = createSlotImpl(generation);
    // The dummy keeps its fixed text, as start() identifies it by that.
    record->setMessage(record == &dummy() ? QLatin1String(DUMMY_MESSAGE) : message);
    record->start();
    return XTimeSlot(record, generation);
}

XTimeSlot XTimeStats::start_slot(const QString& message) {
    return getInstance()->startSlot(message);
}

// Ends one step and starts the next with the same type; an empty message takes over the end text
// or else the begin text of the previous slot. The caller has to keep the returned handle for as
// long as the step lasts, because its destructor stops the slot.
XTimeSlot XTimeStats::chain_slot(XTimeSlot& previous, const QString& message) {
    if (previous.record_ == nullptr) VEK_NULL_FATAL(QStringLiteral("slot == NULL"));
    QString text = message;
    if (text.isEmpty()) text = previous->messageEnd();
    if (text.isEmpty()) text = previous->messageBegin();
    const XTimeSlot_Impl::SLOT::SLOT_TYPE type = previous->getSlotType();
    previous->stop();
    XTimeSlot next = getInstance()->startSlot(text);
    next->setSlotType(type);
    return next;
}

// Works on copies, so sorting and printing leave the table's own order alone. An unknown key
// returns them in creation order.
std::vector<XTimeSlot_Impl> XTimeStats::getSortedSlotsCopy(SORT::SORT_TYPE key, bool ascending) {
    QMutexLocker lock(&mutex_);
    const unsigned int count = static_cast<unsigned int>(countSlots.load());
    std::vector<XTimeSlot_Impl> copy;
    copy.reserve(count);
    for (unsigned int i = 0; i < count; ++i) copy.push_back(recordAt(i));

    std::function<std::uint64_t(const XTimeSlot_Impl&)> value;
    switch (key) {
    case SORT::NUMBER:
        value = [](const XTimeSlot_Impl& r) { return std::uint64_t(r.getNumber()); };
        break;
    case SORT::THREAD:
        value = [](const XTimeSlot_Impl& r) {
            // The cast through 32 bits makes a negative id a large positive number, up to
            // 4294967295, which sorts last.
            return std::uint64_t(std::uint32_t(r.getThreadID()));
        };
        break;
    case SORT::DELTA_TIME: value = [](const XTimeSlot_Impl& r) { return r.delta(); }; break;
    case SORT::TYPE_SLOT:
        value = [](const XTimeSlot_Impl& r) { return std::uint64_t(r.getSlotType()); };
        break;
    default: return copy;
    }
    std::sort(copy.begin(), copy.end(), [&](const XTimeSlot_Impl& a, const XTimeSlot_Impl& b) {
        // Descending order swaps the operands instead of negating the result, since std::sort
        // needs equal values to compare as not less.
        return ascending ? value(a) < value(b) : value(b) < value(a);
    });
    return copy;
}

std::uint64_t XTimeStats::getSumOfDeltas(const std::vector<XTimeSlot_Impl>& records) {
    std::uint64_t sum = 0;
    for (const XTimeSlot_Impl& r : records) sum += r.delta();
    return sum;
}

std::vector<QString> XTimeStats::getSortedStringArray(std::uint64_t& sum, SORT::SORT_TYPE key) {
    {
        // This block must end before getSortedSlotsCopy, which locks the same mutex again.
        QMutexLocker lock(&mutex_);
        sum = 0;
        const unsigned int count = static_cast<unsigned int>(countSlots.load());
        for (unsigned int i = 0; i < count; ++i) sum += recordAt(i).delta();
    }
    std::vector<QString> lines;
    for (const XTimeSlot_Impl& r : getSortedSlotsCopy(key, true)) lines.push_back(r.toString(sum));
    return lines;
}

bool XTimeStats::hasTimeSlots() {
    QMutexLocker lock(&mutex_);
    return countSlots.load() > 0;
}

// Expects mutex_ to be held, as clear() and setMaxSlots() do. Memory is kept: with the count back
// at 0 the next slots fill the same records from the start.
void XTimeStats::renewAll(const char* what, unsigned int value) {
    logInfoF(what, value);
    const unsigned int count = static_cast<unsigned int>(countSlots.load());
    for (unsigned int i = 0; i < count; ++i) {
        XTimeSlot_Impl& record = recordAt(i);
        {
            // Handles check the generation under this mutex.
            QMutexLocker recordLock(&record.mutex_);
            record.generation_.fetch_add(1);
        }
        // renew() locks the record's mutex itself, hence the block above has to end first.
        record.renew(0, 0);
    }
    countSlots.store(0);
}

void XTimeStats::clear() {
    QMutexLocker lock(&mutex_);
    renewAll("XTimeStats::clear, maxCountSlots:$", maxSlots_.load());
}

void XTimeStats::setMaxSlots(unsigned int maxSlots) {
    QMutexLocker lock(&mutex_);
    maxSlots_.store(maxSlots);
    renewAll("XTimeStats::setMaxSlots, maxSlots:$", maxSlots);
    if (chunks_.capacity() < maxSlots / CHUNK + 1) chunks_.reserve(maxSlots / CHUNK + 1);
}

QString XTimeStats::toString() {
    QMutexLocker lock(&mutex_);
    return xprintF("$ timeSlots", countSlots.load());
}

void XTimeStats::show(unsigned int indent, SORT::SORT_TYPE key) {
    logDebugF(indent, "XTimeSlots:$, sorted by $", countSlots.load(), sortTypeToString(key));
    std::uint64_t sum = 0;
    for (const QString& line : getSortedStringArray(sum, key)) logDebugF(indent + 4, line);
    logDebugF(indent, "XTimeSlots, deltas total:$", formatMicrosecond_as_Sec(sum));
}

void XTimeStats::show_slots(unsigned int indent, SORT::SORT_TYPE key) {
    getInstance()->show(indent, key);
}

QString XTimeStats::sortTypeToString(unsigned int key) {
    switch (key) {
    case SORT::NUMBER: return QStringLiteral("NUMBER");
    case SORT::THREAD: return QStringLiteral("THREAD");
    case SORT::DELTA_TIME: return QStringLiteral("DELTA_TIME");
    case SORT::TYPE_SLOT: return QStringLiteral("TYPE_SLOT");
    default: return xprintF("SORT-UNKNOWN:$", key);
    }
}

// ---- demonstration -------------------------------------------------------------------------

void someStupidThreadTest() {
    logTestF("someStupidThreadTest");
    // Runs on a thread of the global pool, so the caller does not wait for the sleeps.
    XThreadPool::start_function_global([] {
        XTimeSlot first = XTimeStats::start_slot(QStringLiteral("READ DB test"));
        first->setType_TESTING();
        xSleep(50);
        XTimeStats::chain_slot(first, QStringLiteral("READ DB test, chained"));
        xSleep(60);
        XTimeStats::chain_slot(first, QStringLiteral("READ DB test, chained again"));
        xSleep(80);
        first->setMessageEnd(QStringLiteral("finish of all stupid tests"));
    });
    logTestF("~someStupidThreadTest");
}

}  // namespace vek

#include "find/Scandor.h"

#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/UndecodableNames.h"
#include "vek/VekTime.h"
#include "vek/XLineReaderDA.h"
#include "vek/XMemoryWrapper.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QMutexLocker>
#include <QThreadPool>

#include <optional>

namespace trovex {

namespace {

constexpr std::uint64_t MAX_LINE_LENGTH = 0x10000;

// Opens a file for a search, from the bytes read already when given. The search finds its
// units in the bytes themselves: no index is built, which for a large file would cost more than
// the search. With entries given, those an index would hold are counted (a pass of its own over
// the bytes). False when it cannot be read.
bool openForSearch(vek::XLineReaderDA& reader, const QString& path,
                   const vek::AbstractMemory* bytes, std::uint64_t* entries) {
    const bool opened = bytes != nullptr
                            ? reader.openFileBytes(path, *bytes, MAX_LINE_LENGTH, false)
                            : reader.openFile(path, MAX_LINE_LENGTH, false);
    return opened && (entries == nullptr || reader.countEntries(*entries));
}

// Test switch: with TROVEX_TEST_HOLD_SEARCH=PATH in a test start, a search thread that has
// taken a file waits while the file PATH exists (at most a minute), so a test driving the
// program from outside knows the search still runs until it removes that file. A stop (Escape)
// or an abort ends the wait at once. A hold file that reads "past-stop" stands for a long file
// being read, which a stop lets finish: then only an abort ends the wait. In any other start
// there is no hook.
std::function<void(std::size_t)> holdFromEnvironment(const std::atomic<bool>& abort,
                                                     const std::atomic<bool>& stop) {
    const QString path = vek::KernelGUIConfig::testSwitch("TROVEX_TEST_HOLD_SEARCH");
    if (path.isEmpty()) return nullptr;
    vek::logInfoF("Scandor, test hold at each file while <<<$>>> exists", path);
    return [path, &abort, &stop](std::size_t i) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return;
        const bool pastStop = file.readAll().trimmed() == "past-stop";
        file.close();
        vek::logInfoF("Scandor, test hold at file $ while <<<$>>> exists", i, path);
        const std::uint64_t end = vek::getMicroseconds() + 60000000;
        while (QFileInfo::exists(path) && !abort.load() && (pastStop || !stop.load()) &&
               vek::getMicroseconds() < end)
            vek::xSleep(10);
        vek::logInfoF("Scandor, test hold at file $ ended", i);
    };
}

}  // namespace

struct Scandor::Alive {
    QMutex mutex;
    Scandor* driver = nullptr;
};

// ---------------------------------------------------------------------------------------------

// The tail of a pool run (state bits) follows the work that told us it ended: every wait
// below is for the run to leave the task, not for its FINISHED bit, which comes before.
FindThread::~FindThread() { wait_left(-1); }

void FindThread::runCustom() {
    if (driver == nullptr) VEK_NULL_FATAL("scandor == NULL");
    const std::atomic<bool>& stop = driver->stop_flag();
    std::vector<char> buffer;
    // The controller's running bit is set when its run starts: a stop asked for before that
    // is kept in the driver's own flag.
    while (controller->isRunning() && !driver->stopRequested.load() && !stop.load()) {
        const QFileInfo* file = driver->next_file();
        if (file == nullptr) break;
        contentFilter.seekHome();
        if (!file->isFile()) {
            vek::logDebugF("FindThread::runCustom, IS NOT A FILE <<<$>>>",
                           vek::qt::toString(*file));
            continue;
        }
        ++counters.filesTotal;
        const qint64 size = file->size();
        if (size <= 0) continue;
        const QString path = file->absoluteFilePath();
        // Screening first: a file that cannot match is not opened. It counts as read, so the
        // progress reaches its end.
        std::uint64_t whole = 0;
        if (!contentFilter.may_match_file(path, buffer, &whole)) {
            counters.bytes += size;
            continue;
        }
        // A file the screening read whole is searched in those bytes; any other is read into
        // the same buffer (mapping each file costs more: the unmap stops every thread).
        using Opened = vek::find::XContentFilter::Opened;
        vek::find::XContentFilter::FileSearch found =
            contentFilter.find_file(path, MAX_LINE_LENGTH, buffer, whole, &stop);
        contentFilter.seekHome();
        if (found.opened != Opened::READ) counters.bytes += size;
        // Emptied since the listing: searched, it has no hits.
        if (found.opened == Opened::EMPTY) continue;
        if (found.opened != Opened::READ) {
            // Removed since the folder was listed: nothing is left out, there is nothing to read.
            if (found.opened == Opened::NOT_OPENED || !QFileInfo::exists(path)) {
                --counters.filesTotal;
                vek::logDebugF("FindThread::runCustom, gone since the listing <<<$>>>", path);
                continue;
            }
            vek::logErrorF("FindThread::runCustom, problems with <<<$>>>", path);
            // Counted in files-total as taken, and said as left out: the summary must not pass
            // for a complete one.
            ++counters.unreadable;
            const QString problem = vek::readProblem(path);
            vek::warnNotReadable(path,
                                 problem.isEmpty() ? QStringLiteral("cannot be opened") : problem);
            continue;
        }
        counters.bytes += static_cast<qint64>(found.bytes);
        counters.lines += static_cast<qint64>(found.entries);
        // An abort inside the file cuts its evaluation short: that result is not whole, nor
        // are the lines it counted as left out.
        if (!stop.load()) {
            counters.tooLong += found.layer.tooLong;
            counters.gaveUp += found.layer.gaveUp;
            if (found.layer.isValid())
                // The time of the file as this search read it: the row shows and sorts by it.
                controller->appendResult(
                    FileResult{std::move(found.layer), *file, modifiedNow(*file)});
        }
    }
    driver->runningThreads.fetch_sub(1);
}

// ---------------------------------------------------------------------------------------------

ThreadControllerFind::~ThreadControllerFind() { joinThreads(); }

void ThreadControllerFind::joinThreads() {
    for (const auto& thread : arThreads) thread->wait_left(-1);
}

void ThreadControllerFind::ini(Scandor* scandor) {
    joinThreads();
    arThreads.clear();
    driver = scandor;
    arResults.clear();
    countThreads = scandor->countThreads;
    vek::logDebugF("ThreadControllerFind::ini, max_thread:$", countThreads);
    arThreads.reserve(countThreads);
    for (quint32 j = 0; j < countThreads; ++j) {
        auto thread = std::make_unique<FindThread>();
        thread->driver = scandor;
        thread->controller = this;
        thread->contentFilter = scandor->parameters.contentFilter;
        thread->index = static_cast<qint32>(j);
        arThreads.push_back(std::move(thread));
    }
}

void ThreadControllerFind::appendResult(FileResult&& result) {
    QMutexLocker lock(&mutexResults);
    arResults.push_back(std::move(result));
}

void ThreadControllerFind::runCustom() {
    vek::logDebugF("ThreadControllerFind::runCustom");
    vek::logDebugF("ThreadControllerFind::runCustom, arThreads.size():$", arThreads.size());
    if (driver == nullptr) VEK_NULL_FATAL("scandor == NULL");
    driver->indexNextFile.store(0);
    driver->runningThreads.store(static_cast<qint32>(arThreads.size()));
    for (const auto& thread : arThreads) vek::XThreadPool::start_global(thread.get(), false);
    while (driver->runningThreads.load() != 0) vek::xSleep(10);
    vek::logDebugF("ThreadControllerFind::~runCustom, file hits:$", arResults.size());
    std::shared_ptr<Scandor::Alive> alive = driver->alive;
    vek::XTools::run_in_gui_thread(
        [alive]() {
            QMutexLocker lock(&alive->mutex);
            if (alive->driver != nullptr) alive->driver->fire_done();
        },
        0);
}

// ---------------------------------------------------------------------------------------------

Scandor::Scandor()
    : onFileTaken(holdFromEnvironment(stopFlag, stopRequested)),
      controller(std::make_unique<ThreadControllerFind>()),
      alive(std::make_shared<Alive>()) {
    alive->driver = this;
}

Scandor::~Scandor() {
    {
        QMutexLocker lock(&alive->mutex);
        alive->driver = nullptr;
    }
    // The threads read the file list and report to the controller: both must outlive them.
    stopFlag.store(true);
    controller->setRunning(false);
    controller->wait_left(-1);
    controller.reset();
}

void Scandor::prepareFiles(std::vector<const QFileInfo*>&& files) {
    QMutexLocker lock(&mutexList);
    arTextFiles = std::move(files);
    files.clear();
    vek::logDebugF("Scandor2::prepareFiles, arTextFiles:$", arTextFiles.size());
    bytesToRead = 0;
    // Only files are read: a listed folder would keep the progress below its end.
    for (const QFileInfo* file : arTextFiles) {
        const qint64 size = file->size();
        if (size > 0 && file->isFile()) bytesToRead += static_cast<quint64>(size);
    }
    vek::logDebugF("Scandor2::prepareFiles, bytesToRead:$",
                   vek::format1000(static_cast<qint64>(bytesToRead)));
}

void Scandor::start_search() {
    vek::logDebugF("Scandor2::start_search, arTextFiles:$", arTextFiles.size());
    if (busy) {
        vek::logDebugF("Scandor2::start_search - RUNNING");
        stopRequested.store(true);
        controller->setRunning(false);
        return;
    }
    vek::logDebugF("Scandor2::start_search()");
    // The controller keeps a pool thread while it waits: the threads need further ones.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int needed = static_cast<int>(countThreads) + 2;
    if (pool->maxThreadCount() < needed) pool->setMaxThreadCount(needed);
    controller->wait_left(-1);
    stopFlag.store(false);
    stopRequested.store(false);
    controller->ini(this);
    controller->reuse();
    busy = true;
    vek::XThreadPool::start_global(controller.get(), false);
    vek::logDebugF("Scandor2::~start_search");
}

void Scandor::stop_search() {
    if (busy) {
        vek::logDebugF("Scandor::stop_search - will stop now");
        stopRequested.store(true);
        controller->setRunning(false);
    } else {
        vek::logDebugF("Scandor::stop_search - not running");
    }
}

void Scandor::abort_search() {
    stopFlag.store(true);
    stop_search();
}

bool Scandor::wait_idle(int ms) const { return controller->wait_left(ms); }

void Scandor::fire_done() {
    busy = false;
    listenerDone.fire();
}

quint64 Scandor::bytes_read() const {
    quint64 sum = 0;
    for (const auto& thread : controller->arThreads)
        sum += static_cast<quint64>(thread->counters.bytes.load());
    return sum;
}

int Scandor::progress_percent(quint64 read, quint64 toRead) {
    if (toRead == 0) return -1;
    return static_cast<int>(static_cast<double>(read) * 100.0 / static_cast<double>(toRead));
}

vek::XFindStats Scandor::counters() const {
    vek::XFindStats sum;
    for (const auto& thread : controller->arThreads) {
        sum.filesTotal += thread->counters.filesTotal.load();
        sum.lines += thread->counters.lines.load();
        sum.bytes += thread->counters.bytes.load();
        sum.unreadable += thread->counters.unreadable.load();
        sum.tooLong += thread->counters.tooLong.load();
        sum.gaveUp += thread->counters.gaveUp.load();
    }
    return sum;
}

size_t Scandor::count_file_hits() const { return controller->arResults.size(); }

quint64 Scandor::count_hits() const {
    quint64 sum = 0;
    for (const FileResult& result : controller->arResults) sum += result.countHits();
    return sum;
}

size_t Scandor::count_capped() const {
    size_t n = 0;
    for (const FileResult& result : controller->arResults) n += result.isCapped() ? 1 : 0;
    return n;
}

std::vector<FileResult>& Scandor::results() { return controller->arResults; }

const QFileInfo* Scandor::next_file() {
    quint32 i = 0;
    const QFileInfo* file = nullptr;
    {
        QMutexLocker lock(&mutexList);
        i = indexNextFile.load();
        if (i >= arTextFiles.size()) return nullptr;
        indexNextFile.store(i + 1);
        file = arTextFiles[i];
    }
    if (onFileTaken) onFileTaken(i);
    return file;
}

FileResult Scandor::find(const QFileInfo& listed, const vek::find::XContentFilter& filter,
                         const std::atomic<bool>* cancel) {
    filter.seekHome();
    // The file as it is now: it may have changed since its information was read.
    QFileInfo file(listed);
    file.refresh();
    if (!file.isFile()) {
        vek::logDebugF("Scandor::find, IS NOT A FILE <<<$>>>", vek::qt::toString(file));
        return {};
    }
    if (file.size() == 0) return {};
    vek::XLineReaderDA reader;
    if (!openForSearch(reader, file.absoluteFilePath(), nullptr, nullptr)) {
        if (cancel == nullptr || !cancel->load())
            vek::logErrorF("Scandor::find, problems with <<<$>>>", file.absoluteFilePath());
        return {};
    }
    FileResult result;
    result.hits = filter.find(0, reader, cancel);
    filter.seekHome();
    result.hits.reader = nullptr;  // the reader closes here
    if (result.hits.isValid()) {
        result.file = file;
        result.modified = modifiedNow(file);
    }
    return result;
}

std::vector<FileResult> Scandor::find_in_files(vek::ArrayView<const QFileInfo*> files,
                                               const vek::find::XContentFilter& filter,
                                               const std::atomic<bool>* cancel) {
    std::vector<FileResult> out;
    for (const QFileInfo* file : files) {
        if (cancel != nullptr && cancel->load()) break;
        FileResult result = find(*file, filter, cancel);
        // Cut short inside the file: its hits are not whole.
        if (cancel != nullptr && cancel->load()) break;
        if (result.hits.isValid()) out.push_back(std::move(result));
    }
    return out;
}

std::vector<ListedFile> Scandor::files_from_view(vek::ArrayView<const QFileInfo*> files,
                                                 const std::atomic<bool>* cancel) {
    std::vector<ListedFile> out;
    out.reserve(files.size());
    for (const QFileInfo* file : files) {
        if (cancel != nullptr && cancel->load()) return {};
        out.push_back({*file, modifiedNow(*file)});
    }
    return out;
}

}  // namespace trovex

#pragma once
// The content search of a main window: the files the folder scan kept are searched for the
// content expression by a pool of search threads; the files with hits come back to the GUI
// thread. Also a single-file search in the calling thread, for the text preview.
#include "find/FileResult.h"

#include "vek/ArrayView.h"
#include "vek/XContentFilter.h"
#include "vek/XEventListener.h"
#include "vek/XFindStats.h"
#include "vek/XLightweightThread.h"

#include <QFileInfo>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace trovex {

class Scandor;
class ThreadControllerFind;

struct FindParameters {
    QString folder;
    QString findText;
    vek::find::XContentFilter contentFilter;
    quint32 scope = vek::find::XContentFilter::Paragraph;
};

// One search thread: takes files from the driver one at a time until none is left or the
// search is stopped.
class FindThread : public vek::XLightweightThread {
public:
    FindThread() = default;
    ~FindThread() override;

    Scandor* driver = nullptr;
    ThreadControllerFind* controller = nullptr;
    vek::XFindStats counters;
    vek::find::XContentFilter contentFilter;  // own copy: the filter keeps a read position
    qint32 index = -1;

protected:
    void runCustom() override;
};

// Starts the search threads of one search on the pool, waits for them and posts the done
// event to the GUI thread.
class ThreadControllerFind : public vek::XLightweightThread {
public:
    ThreadControllerFind() = default;
    ~ThreadControllerFind() override;

    // GUI thread, with no search running: fresh threads for the next search.
    void ini(Scandor* scandor);
    void appendResult(FileResult&& result);
    // Waits for the pool runs of the threads of the last search to leave them.
    void joinThreads();

    Scandor* driver = nullptr;
    quint32 countThreads = 8;
    std::vector<std::unique_ptr<FindThread>> arThreads;
    std::vector<FileResult> arResults;
    QMutex mutexResults;

protected:
    void runCustom() override;
};

class Scandor {
public:
    Scandor();
    virtual ~Scandor();
    Scandor(const Scandor&) = delete;
    Scandor& operator=(const Scandor&) = delete;

    // GUI thread.
    void prepareFiles(std::vector<const QFileInfo*>&& files);
    // While a search runs (until its done event) a start is a stop request.
    void start_search();
    // The threads finish the files they are reading, so those count with their hits, and
    // take no further file.
    void stop_search();
    // Also cuts short the files being read, whose hits are then left out: for a window that
    // goes away and waits for the search's end.
    void abort_search();
    bool is_busy() const { return busy; }
    // Waits up to ms milliseconds for the controller's pool run to leave it (any thread but
    // the search's own); true when it has or none was started. The done event still follows.
    bool wait_idle(int ms) const;

    quint64 bytes_to_read() const { return bytesToRead; }
    quint64 bytes_read() const;
    // bytes read × 100 / bytes to read, truncated; -1 while there is nothing to read.
    int progress_percent() const { return progress_percent(bytes_read(), bytesToRead); }
    static int progress_percent(quint64 read, quint64 toRead);
    // The counters of the threads of the last search, added up (files total, lines, bytes,
    // files that could not be read).
    vek::XFindStats counters() const;
    size_t count_files() const { return arTextFiles.size(); }
    size_t count_file_hits() const;
    quint64 count_hits() const;
    // Files whose count stopped at the mark limit (their counts are lower bounds).
    size_t count_capped() const;
    bool has_results() const { return count_file_hits() != 0; }
    std::vector<FileResult>& results();

    // Pool threads: the next file to search, or null.
    const QFileInfo* next_file();
    // Called by the search thread that has just taken a file, with the file's place in the
    // list: a test holds a search at a known file here (a test start of the program with
    // TROVEX_TEST_HOLD_SEARCH has a hook from the start). Set only while no search runs.
    std::function<void(std::size_t)> onFileTaken;
    // Set by abort_search; the threads and the evaluation inside a file poll it.
    const std::atomic<bool>& stop_flag() const { return stopFlag; }

    // The calling thread; the filter is rewound before and after. The file is taken as it is
    // now, whatever its information says. A set cancel flag (polled while the file is
    // evaluated) gives an empty result.
    static FileResult find(const QFileInfo& file, const vek::find::XContentFilter& filter,
                           const std::atomic<bool>* cancel = nullptr);
    // A set cancel flag ends the walk at the next file; the file being read gives no result.
    static std::vector<FileResult> find_in_files(vek::ArrayView<const QFileInfo*> files,
                                                 const vek::find::XContentFilter& filter,
                                                 const std::atomic<bool>* cancel = nullptr);
    // The files with their times, read now (a stat each): for the thread of the scan. A set
    // cancel flag gives no files.
    static std::vector<ListedFile> files_from_view(vek::ArrayView<const QFileInfo*> files,
                                                   const std::atomic<bool>* cancel = nullptr);

    vek::XEventListener<std::function<void()>> listenerDone;
    quint32 countThreads = 8;
    FindParameters parameters;

private:
    friend class ThreadControllerFind;
    friend class FindThread;
    struct Alive;

    void fire_done();

    std::unique_ptr<ThreadControllerFind> controller;
    QMutex mutexList;
    std::atomic<quint32> indexNextFile{0};
    std::atomic<qint32> runningThreads{0};
    std::vector<const QFileInfo*> arTextFiles;  // not owned: the scan's listing
    quint64 bytesToRead = 0;
    std::atomic<bool> stopFlag{false};       // abort: also inside a file
    std::atomic<bool> stopRequested{false};  // stop: before the next file
    bool busy = false;                       // from start_search to the done event
    // Lets the posted done event find out whether the driver still exists.
    std::shared_ptr<Alive> alive;
};

}  // namespace trovex

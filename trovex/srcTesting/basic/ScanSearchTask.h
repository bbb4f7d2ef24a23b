#pragma once
// The work behind a result window: a folder is listed, its files filtered and, with a content
// expression, searched, all as one task on the global pool; what it found is handed to the GUI
// thread. The window stays responsive meanwhile, and closing it cancels the task and waits
// for it to leave.
#include "find/FileResult.h"

#include "vek/XContentFilter.h"
#include "vek/XFileFilter.h"
#include "vek/XFindStats.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace testTrovex {

class ScanSearchTask {
public:
    struct Request {
        QString folder;
        vek::XFileFilter fileFilter;
        // With search on the passed files are searched for the content filter; else listed.
        bool search = false;
        vek::find::XContentFilter contentFilter;
    };
    struct Result {
        vek::XFindStats counters;                 // of the file filter
        std::vector<trovex::FileResult> results;  // search: the files with hits
        std::vector<trovex::ListedFile> files;    // listing: the files that passed
    };
    using Done = std::function<void(Result&&)>;

    ScanSearchTask();
    // Cancels and joins.
    ~ScanSearchTask();
    ScanSearchTask(const ScanSearchTask&) = delete;
    ScanSearchTask& operator=(const ScanSearchTask&) = delete;

    // GUI thread, once. done runs later in the GUI thread, unless the task was cancelled.
    void start(Request request, Done done);
    // GUI thread: stops the listing or search at its next step, waits until the pool run has
    // left the task and drops the pending hand-over. Harmless when idle or already done.
    void cancel_and_join();

    bool is_started() const { return started; }
    // The pool run has ended (its hand-over may still be on its way).
    bool is_finished() const;
    bool is_cancelled() const;

private:
    struct State;
    std::shared_ptr<State> state;
    bool started = false;
};

}  // namespace testTrovex

#include "ScanSearchTask.h"

#include "find/Scandor.h"

#include "vek/GuiThread.h"
#include "vek/XDirInfo.h"
#include "vek/XThreadPool.h"
#include "vek/inline/ArrayView_inline.h"
#include "vek/inline/Logger_inline.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <atomic>

namespace testTrovex {

// Shared by the window's task object, the pool run and the hand-over posted to the GUI thread,
// so none of them outlives what it touches.
struct ScanSearchTask::State {
    Request request;
    Done done;  // GUI thread only
    vek::XDirInfo dirInfo;
    Result result;
    std::atomic<bool> cancel{false};
    QMutex mutex;
    QWaitCondition ended;
    bool finished = false;  // under mutex

    void run();
};

void ScanSearchTask::State::run() {
    dirInfo.dir = request.folder;
    dirInfo.scan_dir(request.folder);
    if (!cancel.load()) {
        result.counters = dirInfo.setup_filtered_files(request.fileFilter, true);
        const vek::ArrayView<const QFileInfo*> view = dirInfo.get_view_filtered_files();
        if (request.search) {
            vek::logDebugF("stats:$", result.counters.toString());
            result.results = trovex::Scandor::find_in_files(view, request.contentFilter, &cancel);
        } else {
            vek::logDebugF("view:$", view.toString(5, 5));
            result.files = trovex::Scandor::files_from_view(view, &cancel);
        }
    }
    QMutexLocker lock(&mutex);
    finished = true;
    ended.wakeAll();
}

ScanSearchTask::ScanSearchTask() : state(std::make_shared<State>()) {}

ScanSearchTask::~ScanSearchTask() { cancel_and_join(); }

void ScanSearchTask::start(Request request, Done done) {
    if (started) {
        vek::logErrorF("ScanSearchTask::start, started twice");
        return;
    }
    started = true;
    state->request = std::move(request);
    state->done = std::move(done);
    std::shared_ptr<State> shared = state;
    vek::XThreadPool::start_function_global([shared]() {
        shared->run();
        vek::qt::run_in_Gui_Thread(
            [shared]() {
                // Cancelled meanwhile: the receiver is closing or gone.
                if (shared->cancel.load() || !shared->done) return;
                Done receiver = std::move(shared->done);
                shared->done = nullptr;
                receiver(std::move(shared->result));
            },
            0);
    });
}

void ScanSearchTask::cancel_and_join() {
    state->cancel.store(true);
    state->done = nullptr;
    if (!started) return;
    QMutexLocker lock(&state->mutex);
    while (!state->finished) {
        // The listing clears its flag when it begins: set it again until the run has left.
        state->dirInfo.cancel.store(true);
        state->ended.wait(&state->mutex, 5);
    }
}

bool ScanSearchTask::is_finished() const {
    QMutexLocker lock(&state->mutex);
    return state->finished;
}

bool ScanSearchTask::is_cancelled() const { return state->cancel.load(); }

}  // namespace testTrovex

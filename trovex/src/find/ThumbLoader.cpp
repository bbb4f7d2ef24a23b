#include "find/ThumbLoader.h"

#include "find/PanThumb.h"

#include "vek/plind/XThumb.h"

#include "vek/ExitHandling.h"
#include "vek/VekTime.h"
#include "vek/XThreadPool.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace trovex {

ThumbLoader::ThumbLoader() : state(std::make_shared<State>()) {}

ThumbLoader::~ThumbLoader() {
    clear();
    wait_idle(3000);
}

void ThumbLoader::add(PanThumb* panThumb) {
    if (panThumb == nullptr) VEK_NULL_FATAL("panThumb == NULL");
    QMutexLocker lock(&state->mutex);
    if (panThumb->thumb == nullptr || !panThumb->thumb->is_ini()) return;
    state->setWaiting.insert(panThumb);
}

void ThumbLoader::clear() {
    QMutexLocker lock(&state->mutex);
    state->setWaiting.clear();
}

unsigned int ThumbLoader::size() const {
    QMutexLocker lock(&state->mutex);
    return static_cast<unsigned int>(state->setWaiting.size());
}

void ThumbLoader::start() {
    // Only one run: a start while one is active leaves the new tiles to it.
    bool expected = false;
    if (!state->flagRunning.compare_exchange_strong(expected, true)) return;
    const std::shared_ptr<State> s = state;
    vek::XThreadPool::start_function_global([s]() { run(s); });
}

PanThumb* ThumbLoader::take_next() { return take_next(*state); }

PanThumb* ThumbLoader::take_next(State& s) {
    QMutexLocker lock(&s.mutex);
    for (auto it = s.setWaiting.begin(); it != s.setWaiting.end();) {
        PanThumb* tile = *it;
        it = s.setWaiting.erase(it);
        // A tile that is no longer in its initial state cannot be loaded by this run either.
        if (tile->thumb == nullptr || !tile->thumb->is_ini()) continue;
        ++s.setLoading[tile];
        return tile;
    }
    return nullptr;
}

void ThumbLoader::run() { run(state); }

void ThumbLoader::run(const std::shared_ptr<State>& s) {
    vek::XThreadPool pool;
    pool.setMaxThreadCount(6);
    for (;;) {
        PanThumb* tile = take_next(*s);
        while (tile != nullptr) {
            if (pool.activeThreadCount() > 4) {
                vek::xSleep(1);
                continue;
            }
            pool.start([s, tile]() { load_one(s, tile); });
            tile = take_next(*s);
        }
        // The loads of this run end before another run may begin, so never more than five
        // run at once.
        pool.waitForDone();
        s->flagRunning.store(false);
        // A tile added between the last look and the clearing above is still loaded.
        {
            QMutexLocker lock(&s->mutex);
            if (s->setWaiting.empty()) return;
        }
        bool expected = false;
        if (!s->flagRunning.compare_exchange_strong(expected, true)) return;
    }
}

void ThumbLoader::load_one(const std::shared_ptr<State>& s, PanThumb* panThumb) {
    const int now = s->active.fetch_add(1) + 1;
    int peak = s->peak.load();
    while (now > peak && !s->peak.compare_exchange_weak(peak, now)) {
    }
    // A tile taken twice before its first load claimed it is loaded by that one alone, and
    // counted once.
    const bool loaded = panThumb->thumb->is_ini() && panThumb->load();
    s->active.fetch_sub(1);
    if (loaded) s->done.fetch_add(1);
    bool released = false;
    {
        QMutexLocker lock(&s->mutex);
        // The tile may have been taken again meanwhile (a new picture): the last load ends it.
        auto it = s->setLoading.find(panThumb);
        if (it != s->setLoading.end() && --it->second == 0) {
            s->setLoading.erase(it);
            released = s->setReleased.erase(panThumb) != 0;
        }
    }
    // The owner gave the tile up while it loaded; it is deleted in its own thread.
    if (released) panThumb->deleteLater();
}

bool ThumbLoader::release(PanThumb* panThumb) {
    QMutexLocker lock(&state->mutex);
    state->setWaiting.erase(panThumb);
    if (state->setLoading.count(panThumb) == 0) return true;
    state->setReleased.insert(panThumb);
    return false;
}

bool ThumbLoader::is_running() const { return state->flagRunning.load(); }

bool ThumbLoader::wait_idle(int msTimeout) const {
    QElapsedTimer timer;
    timer.start();
    while (state->flagRunning.load()) {
        if (timer.elapsed() >= msTimeout) return false;
        vek::xSleep(1);
    }
    return true;
}

int ThumbLoader::peak_loads() const { return state->peak.load(); }

unsigned int ThumbLoader::loads_done() const { return state->done.load(); }

}  // namespace trovex

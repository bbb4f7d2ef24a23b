#pragma once
// Loads the images of the thumbnail tiles handed to it, on the global thread pool: one run at
// a time, at most five loads at once, each tile at most once per fill of the grid. The loader
// does not own the tiles; a tile whose load runs is released to the loader instead of being
// deleted (release), and the loader deletes it when the load ends.
#include <QMutex>

#include <atomic>
#include <memory>
#include <map>
#include <set>

namespace trovex {

class PanThumb;

class ThumbLoader {
public:
    ThumbLoader();
    ThumbLoader(const ThumbLoader&) = delete;
    ThumbLoader& operator=(const ThumbLoader&) = delete;
    // Empties the waiting set and waits (bounded) for a run; a run that goes on after that
    // keeps what it needs alive by itself.
    ~ThumbLoader();

    void add(PanThumb* panThumb);
    void clear();
    unsigned int size() const;
    void start();
    PanThumb* take_next();
    void run();

    // The tile leaves the waiting set. True: the caller may delete it now. False: its load
    // runs, the caller only takes it out of its widgets and the loader deletes it later.
    bool release(PanThumb* panThumb);
    bool is_running() const;
    // Waits until no run is active, at most msTimeout ms; true when idle.
    bool wait_idle(int msTimeout) const;
    // Loads running at the same time at most, and loads finished, since construction.
    int peak_loads() const;
    unsigned int loads_done() const;

private:
    struct State {
        std::set<PanThumb*> setWaiting;
        QMutex mutex;
        std::atomic<bool> flagRunning{false};
        std::map<PanThumb*, int> setLoading;  // taken by a run, loads not yet ended
        std::set<PanThumb*> setReleased;      // loading and given up by the owner
        std::atomic<int> active{0};
        std::atomic<int> peak{0};
        std::atomic<unsigned int> done{0};
    };
    static PanThumb* take_next(State& s);
    static void run(const std::shared_ptr<State>& s);
    static void load_one(const std::shared_ptr<State>& s, PanThumb* panThumb);

    std::shared_ptr<State> state;
};

}  // namespace trovex

#pragma once
// The search road as a main window runs it, shared by the benchmarks that time it: the folder
// scan and the file filter (ScanRoot.h), then the search driver
// (controller and search threads on the global pool, done event through the GUI thread).
#include "ScanRoot.h"
#include "find/Scandor.h"

#include "vek/XContentFilter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>

#include <cstdint>
#include <set>
#include <vector>

namespace bench {

struct RoadRun {
    double scan = 0, filter = 0, search = 0, total = 0;
    std::size_t listed = 0;
    std::set<QString> files;  // those with hits
    std::uint64_t hits = 0;   // marks of all files
};

// One search of root for the expression (compiled, with its scope) with that many threads;
// with keepCache a second search, served the listing of the one before (see scanAndFilter).
inline RoadRun runRoad(const QString& root, const vek::find::XContentFilter& filter,
                       quint32 threads, bool keepCache = false) {
    RoadRun r;
    QElapsedTimer all;
    all.start();
    vek::XDirInfo info;
    scanAndFilter(info, root, r.scan, r.filter, keepCache);
    QElapsedTimer t;
    t.start();
    trovex::Scandor driver;
    driver.parameters.contentFilter = filter;
    driver.parameters.scope = static_cast<quint32>(filter.scope);
    driver.countThreads = threads;
    const vek::ArrayView<const QFileInfo*> view = info.get_view_filtered_files();
    r.listed = view.size();
    driver.prepareFiles(std::vector<const QFileInfo*>(view.begin(), view.end()));
    bool done = false;
    QEventLoop loop;
    driver.listenerDone += [&done, &loop]() {
        done = true;
        loop.quit();
    };
    driver.start_search();
    if (!done) loop.exec();
    r.search = t.nsecsElapsed() / 1e9;
    r.total = all.nsecsElapsed() / 1e9;
    for (const trovex::FileResult& result : driver.results()) {
        r.files.insert(result.file.absoluteFilePath());
        r.hits += result.countHits();
    }
    return r;
}

}  // namespace bench

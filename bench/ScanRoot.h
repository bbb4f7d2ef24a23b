#pragma once
// The first two steps of a search as a window takes them, shared by the benchmarks that time
// them: the folder scan (listing cache cleared unless kept, hidden files listed) and the file
// filter with shuffling.
#include "vek/XCacheDirInfo.h"
#include "vek/XDirInfo.h"
#include "vek/XFileFilter.h"

#include <QElapsedTimer>
#include <QString>

namespace bench {

// Scans root into info and filters its files; the seconds of each step. With keepCache the
// listing of the scan before is served again while its folders are as they were (a second
// search).
inline void scanAndFilter(vek::XDirInfo& info, const QString& root, double& scan, double& filter,
                          bool keepCache = false) {
    QElapsedTimer t;
    t.start();
    if (!keepCache) vek::XDirInfo::cacheDir.clear();
    info.setHiddenFiles(true);
    info.scan_dir(root);
    scan = t.nsecsElapsed() / 1e9;
    t.restart();
    info.setup_filtered_files(vek::XFileFilter(), true);
    filter = t.nsecsElapsed() / 1e9;
}

}  // namespace bench

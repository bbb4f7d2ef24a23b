#pragma once
// The folder scan of a main window: lists the chosen folder (through the listing cache) and
// keeps the files that pass the file filter of the window's current search, in shuffled order.
#include "find/FileResult.h"
#include "gui/WinFinder.h"

#include "vek/XDirInfo.h"
#include "vek/XFilter.h"
#include "vek/XFindStats.h"
#include "vek/XLightweightThread.h"

#include <vector>

namespace trovex {

class WinFinder::ThreadScanDir : public vek::XLightweightThread {
public:
    ThreadScanDir() = default;
    // Cancels a running scan and waits for its pool run to leave: the listing goes with us.
    ~ThreadScanDir() override;

    // GUI thread: hands the task to the pool (after the previous run has left it).
    void start();
    // Waits up to ms milliseconds for the pool run to leave the task; true when it has (or
    // never began). Its FINISHED bit comes earlier, while the run still uses the task.
    bool wait_finished(int ms) const;

    vek::XDirInfo dirInfo;
    vek::XFindStats filterCounts;
    // Without a content expression: the filtered files with their times, for the result table.
    std::vector<ListedFile> listed;
    const vek::find::XFilter* pFilterCurrent = nullptr;  // the window's, not owned

protected:
    void runCustom() override;
};

}  // namespace trovex

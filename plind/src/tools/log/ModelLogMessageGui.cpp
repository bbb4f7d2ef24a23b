/*
 * Keeps the log messages for the window in three lists under one mutex: the owned copies, the
 * filtered rows shown in the view, and the selection. append() adds a copy to the first list and,
 * unless paused, to the rows when it passes the level mask and the filter list. The rows and the
 * selection hold plain pointers to the owned copies, which live until clear() or the destructor
 * deletes them.
 */
#include "vek/plind/ModelLogMessageGui.h"

#include "vek/LogFilterList.h"
#include "vek/LogMessage.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

namespace vek {

ModelLogMessageGui::~ModelLogMessageGui() {
    // The model owns its copies; one destroyed before the process ends must not leak them.
    for (LogMessage* m : all) delete m;
}

bool ModelLogMessageGui::passes(const LogMessage* message) const {
    if ((message->getLogLevel() & mask) == 0) return false;
    return !filterList || filterList->matchLogMessage(message);
}

// Needs the mutex held by the caller, since it does not lock itself.
void ModelLogMessageGui::rebuildFiltered() {
    filtered.clear();
    for (LogMessage* m : all)
        if (passes(m)) filtered.push_back(m);
}

void ModelLogMessageGui::append(LogMessage* copy) {
    if (copy == nullptr) return;
    QMutexLocker lock(&mutex);
    all.push_back(copy);
    if (!paused && passes(copy)) filtered.push_back(copy);
}

void ModelLogMessageGui::clear() {
    QMutexLocker lock(&mutex);
    filtered.clear();
    selected.clear();
    for (LogMessage* m : all) delete m;
    all.clear();
}

LogMessage* ModelLogMessageGui::at(int row) const {
    QMutexLocker lock(&mutex);
    const int count = int(filtered.size());
    if (row < 0 || row >= count) {
        qDebug() << "ModelLogMessageGui::index problem, index:" << row << "size:" << count;
        // A row outside the range gives the first message, not null; null comes back when there
        // are no rows.
        return filtered.empty() ? nullptr : filtered.front();
    }
    return filtered[std::size_t(row)];
}

int ModelLogMessageGui::countFiltered() const {
    QMutexLocker lock(&mutex);
    return int(filtered.size());
}

std::vector<LogMessage*> ModelLogMessageGui::getSelected() const {
    QMutexLocker lock(&mutex);
    return selected;
}

std::vector<LogMessage*> ModelLogMessageGui::getFiltered() const {
    QMutexLocker lock(&mutex);
    return filtered;
}

void ModelLogMessageGui::snapshot(int first, int count, std::vector<LogMessage*>& rows,
                                  std::vector<LogMessage*>& selection) const {
    QMutexLocker lock(&mutex);
    rows.clear();
    const int end = std::min(int(filtered.size()), first + std::max(0, count));
    for (int i = std::max(0, first); i < end; ++i) rows.push_back(filtered[std::size_t(i)]);
    selection = selected;
}

// With replace the selection becomes the rows between the two; without it the call just measures.
// Rows 5 and 3 give the time of row 5 less that of row 3, in microseconds, and -1 means out of
// range or nothing selected.
qint64 ModelLogMessageGui::selectRange(int rowA, int rowB, bool replace) {
    QMutexLocker lock(&mutex);
    if (replace) selected.clear();
    const int lo = std::min(rowA, rowB);
    const int hi = std::max(rowA, rowB);
    const int count = int(filtered.size());
    const bool inRange = lo >= 0 && hi < count;
    if (inRange && replace)
        for (int i = lo; i <= hi; ++i) selected.push_back(filtered[std::size_t(i)]);
    if (!inRange || selected.empty()) return -1;
    return qint64(filtered[std::size_t(hi)]->getTimeStamp().getMicroseconds()) -
           qint64(filtered[std::size_t(lo)]->getTimeStamp().getMicroseconds());
}

unsigned int ModelLogMessageGui::getLogLevelMask() const {
    QMutexLocker lock(&mutex);
    return mask;
}

void ModelLogMessageGui::setLogLevelMask(unsigned int newMask) {
    QMutexLocker lock(&mutex);
    mask = newMask;
    rebuildFiltered();
}

void ModelLogMessageGui::setLogFilterList(std::shared_ptr<LogFilterList> filters) {
    QMutexLocker lock(&mutex);
    // The rows are not rebuilt here; the setLogLevelMask() that follows in
    // XLogWindow::logLevelChanged() does that.
    filterList = std::move(filters);
}

void ModelLogMessageGui::setPause(bool pause) {
    paused = pause;
    if (pause) return;
    QMutexLocker lock(&mutex);
    rebuildFiltered();
}

}  // namespace vek

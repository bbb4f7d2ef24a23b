#pragma once
// The folders and files a main window visited, in order, with the current position; tells its
// listeners when a step back or forward becomes possible or impossible.
#include "vek/XEventListener.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <vector>

namespace trovex {

class History {
public:
    enum STATE : int { NOT_INITIALIZED = -1, NOT_ENABLED = 0, PREV = 2, NEXT = 4 };

    // Refused (ERROR) for a path that does not exist; drops the forward part first.
    void addFile(const QFileInfo& file);
    QFileInfo get_next();
    QFileInfo get_prev();
    void reset();

    const std::vector<QFileInfo>& files() const { return arFiles; }
    unsigned int count() const { return static_cast<unsigned int>(arFiles.size()); }
    unsigned int getIndex() const { return index; }
    void setIndex(unsigned int i);
    void updateState();
    bool hasPrev() const { return state > 0 && (state & PREV) != 0; }
    bool hasNext() const { return state > 0 && (state & NEXT) != 0; }
    int getState() const { return state; }
    QString stateAsString() const;

    vek::XEventListener<std::function<void()>> listenerChange;

private:
    std::vector<QFileInfo> arFiles;
    unsigned int index = 0;
    int state = NOT_INITIALIZED;
};

}  // namespace trovex

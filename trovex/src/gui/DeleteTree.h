#pragma once
// Removes a folder with everything in it on the pool, while a progress dialog counts the
// removed entries and offers Cancel (also Escape). The walk takes names as raw bytes, so names
// that do not decode as text go too, and never follows a symbolic link: a link inside is
// removed as the link, its target stays untouched.
#include <QString>

#include <atomic>

class QWidget;

namespace trovex {

struct DeleteTreeResult {
    bool ok = false;
    bool cancelled = false;
    int removed = 0;
    QString failedPath;  // the first entry that could not be removed
    QString reason;      // why, in the system's words
};

class DeleteTree {
public:
    DeleteTree() = delete;

    // Modal while it runs; the event loop keeps turning.
    static DeleteTreeResult run(QWidget* parent, const QString& folder);
    // The walk itself, on the calling thread; cancel is polled before every entry.
    static DeleteTreeResult remove(const QString& folder, const std::atomic<bool>& cancel,
                                   std::atomic<int>& removed);
};

}  // namespace trovex

#pragma once
// A console window in a folder, and the web-search submenu of the context menus.
#include <QFileInfo>
#include <QString>

#include <functional>

namespace vek {
class XMenu;
}

namespace trovex {

struct Terminal {
    // The console opens in the file's folder, or in the folder itself.
    static void open_here(const QFileInfo& file);
};

// Starts the session's console program in the folder; false (logged) when it cannot start.
bool open_terminal_windows(const QString& folder);

using WebSearchMenu = std::function<void(vek::XMenu& menu, const QString& phrase)>;
// Adds a submenu with the title and one entry per search machine that searches the web for
// the phrase.
WebSearchMenu web_search_submenu(const QString& title);

}  // namespace trovex

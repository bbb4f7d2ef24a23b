// What a main window keeps across runs in its configuration node: the three search histories
// with the scope, and on the final close the splitter, the tree's header, the previews'
// settings and the filter flags.
#include "gui/WinFinder.h"

#include "gui/config/WinFinderConfig.h"

#include "vek/plind/XComboBox.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

#include <array>
#include <map>
#include <utility>

namespace trovex {

namespace {

struct HistoryRecords {
    vek::XNode* pattern;
    vek::XNode* notPattern;
    vek::XNode* content;
};

HistoryRecords historyRecords(vek::XNode* nWin) {
    vek::XNode* history = nWin->getCreateNode(QStringLiteral("SearchHistory"), QString());
    return {history->getCreateNode(QStringLiteral("PatternFile"), QString()),
            history->getCreateNode(QStringLiteral("NPatternFile"), QString()),
            history->getCreateNode(QStringLiteral("Content"), QString())};
}

// The item the field shows at the next start: the entry its last search used. Neither the
// field's text (typed and never searched, or searched patterns recorded joined with commas) nor
// the toolkit's current index (moved only when an item is chosen from the list) tells it.
int shownIndex(const vek::XComboBox* combo, const std::map<const vek::XComboBox*, QString>& used) {
    const auto it = used.find(combo);
    const int searched = it == used.end() ? -1 : combo->item_index(it->second);
    return searched >= 0 ? searched : combo->currentIndex();
}

}  // namespace

void WinFinder::restoreSearchHistory() {
    vek::logDebugF("WinFinder::restoreSearchHistory");
    vek::XNode* nWin = getNodeWin();
    if (nWin == nullptr) VEK_NULL_FATAL("nWin == NULL");
    const HistoryRecords r = historyRecords(nWin);
    const std::array<std::pair<vek::XNode*, vek::XComboBox*>, 3> boxes{
        {{r.pattern, comboPattern}, {r.notPattern, comboNotPattern}, {r.content, comboContent}}};
    for (const auto& box : boxes) {
        const QStringList items = box.first->get_string_array(QStringLiteral("pattern"));
        box.second->set_data(std::vector<QString>(items.begin(), items.end()), false);
        box.second->setCurrentIndex(box.first->getInt(QStringLiteral("currIndex"), 0), true);
    }
    comboScope->setCurrentIndex(
        r.content->getInt(QStringLiteral("scopeIndex"), static_cast<int>(config.scope)), true);
}

void WinFinder::saveSearchHistory() {
    vek::logDebugF("WinFinder::saveSearchHistory");
    vek::XNode* nWin = getNodeWin();
    if (nWin == nullptr) VEK_NULL_FATAL("nWin == NULL");
    const HistoryRecords r = historyRecords(nWin);
    const std::array<std::pair<vek::XNode*, vek::XComboBox*>, 3> boxes{
        {{r.pattern, comboPattern}, {r.notPattern, comboNotPattern}, {r.content, comboContent}}};
    for (const auto& box : boxes) {
        QStringList items;
        for (const QString& text : box.second->get_string_items()) items << text;
        box.first->set_string_array(QStringLiteral("pattern"), items);
        box.first->setInt(QStringLiteral("currIndex"), shownIndex(box.second, searchedEntries));
    }
    r.content->setInt(QStringLiteral("scopeIndex"), comboScope->currentIndex());
}

void WinFinder::save_window_state() {
    vek::XNode* nWin = getNodeWin();
    if (nWin == nullptr) VEK_NULL_FATAL("nWin == NULL");
    splitter->stateToNode(nWin, QStringLiteral("splitter"));
    treeView->saveStates(nWin->getCreateNode(QStringLiteral("XTreeView"), QString()));
    containerPreview->to_node();
    nWin->setUInt(QStringLiteral("filterFlags"), bitsFilter.flags());
    saveSearchHistory();
}

}  // namespace trovex

/*
 * Shows the slots recorded by XTimeStats in a table, with a sum line and controls for refresh,
 * sorting and clearing. A refresh, by button or timer, fetches a sorted copy of the slots, fits
 * the row count and rewrites the cells. The static functions work on one window tracked in win; a
 * new window must run through setup before it is shown or refreshed. Refresh mode, interval and
 * auto scroll are kept in the window's configuration node.
 */
#include "vek/plind/XStatsWindow.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/DummyTasks.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XButtonGroupTyped.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XRadioButton.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"

#include <QFont>
#include <QFontMetrics>
#include <QTableWidgetItem>

namespace vek {

// Set by the constructor and cleared by the destructor; the static functions take nullptr to mean
// that no window exists.
XStatsWindow* XStatsWindow::win = nullptr;
// Read once during setup, so a later change affects only windows built afterwards.
XAtomic<bool> XStatsWindow::atomicFlagDebug(false);

namespace {

// Used both to create the node in setup and to find it in setNodeVisibleFalse, so the two must
// share this name.
const QString kNode = QStringLiteral("XStatsWindow");

// The slot's time so far: a running slot counts with its elapsed time.
std::uint64_t elapsedOf(const XTimeSlot_Impl& slot) {
    if (slot.isStartedButNotStopped()) return slot.getStopwatch().delta_now_microSeconds();
    return slot.delta();
}

}  // namespace

XStatsWindow::XStatsWindow() {
    logDebugF("XStatsWindow::XStatsWindow");
    win = this;
    // The interval is in milliseconds. The timer is only prepared here; applyRefreshMode starts
    // and stops it.
    timerRefresh.setInterval(1000);
    timerRefresh.listenerTimeout += [this]() { refresh(); };
    setDeleteOnClose(true);
    // Closing keeps the place, so the next toggle reopens the window where it was.
    listenerClosed += [this]() {
        logDebugF("XStatsWindow::XStatsWindow - win close");
        saveStateToXml();
    };
}

XStatsWindow::~XStatsWindow() {
    logDebugF("XStatsWindow::~XStatsWindow");
    // The comparison keeps a dying window from clearing the pointer when a newer window has
    // already taken it over.
    if (win == this) win = nullptr;
}

// Builds all widgets and then restores the stored settings. It belongs directly after
// construction, because table, labelSum and the control panels do not exist before it. The tools
// node must not be null: the window's own node is created below it.
void XStatsWindow::setup(XNode* tools) {
    if (tools == nullptr)
        nullPointerHandling("plind/src/tools/stats/XStatsWindow", 127,
                            QStringLiteral("nTest == NULL"));
    setNodeWin(tools->getCreateNode(kNode, QString()));
    XNode* node = getNodeWin();
    node->setBool(QStringLiteral("visible"), true);
    setWindowTitle(QStringLiteral("Time Statistics"));

    XMainPanel* content = createContentPanel(true);
    const std::vector<XTimeSlot_Impl> records =
        XTimeStats::getInstance()->getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);

    table = content->add(new XTableWidget(), true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    table->setSizePolicy(policy);
    // The seven columns are also assumed by headerLabels, the cells array in fillTable and the
    // names in columnType_toString; a new column has to be added to all of them.
    table->set_rows_columns(int(records.size()), 7);
    headerLabels = QStringList{QStringLiteral("No"),          QStringLiteral("Thread"),
                               QStringLiteral("Slot Type"),   QStringLiteral("Time"),
                               QStringLiteral("Delta (sec)"), QStringLiteral(" % "),
                               QStringLiteral("Message")};
    for (int c = 0; c < headerLabels.size(); ++c) table->setHeader(c, headerLabels[c]);
    table->stretchLastColum(true);
    table->setStyle_black_white();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    fillTable(records);
    table->set_row_height_fixed(20);
    if (XTools::guiHint() == 1) {
        table->setColumnWidth(0, 65);
        table->setColumnWidth(3, 170);
        table->setColumnWidth(4, 130);
    } else {
        table->setColumnWidth(0, 50);
        table->setColumnWidth(3, 150);
    }
    // The time of day with microseconds must not be cut off in a larger font.
    const QString sample = VekTime(std::uint64_t(0)).getTimeString(0x170);
    // Two extra digits and 12 pixels leave some room. If the sample with its digits measures 150,
    // the result is 162: a column of 150 grows to 162, while one of 170 stays, since the width is
    // never reduced here.
    const int timeWidth =
        table->fontMetrics().horizontalAdvance(sample + QStringLiteral("00")) + 12;
    if (table->columnWidth(3) < timeWidth) table->setColumnWidth(3, timeWidth);
    table->set_sort_column(sortColumn, ascending);

    XPanel* sumRow = content->createPanelHorizontal(false);
    sumRow->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    sumRow->createLabel(QStringLiteral("Sum of Deltas:"), false);
    labelSum = sumRow->createLabel(QString(), false);
    sumRow->createSpacer();

    XPanel* controlRow = content->createPanelHorizontal(false);
    XCheckBox* enable =
        controlRow->createCheckBox(QStringLiteral("Enable"), XTimeStats::atomicFlagEnabled.load(),
                                   QStringLiteral("Create statistics objects - system wide"));
    panelControls = controlRow->createPanelHorizontal(false);
    panelControls->setMargins(0, 0, 0, 0);
    // The flag belongs to XTimeStats and not to this window, so the choice outlives the window.
    // Switching it off also hides the refresh controls.
    enable->listenerChecked += [this](bool on) {
        panelControls->setVisible(on);
        XTimeStats::atomicFlagEnabled = on;
    };

    groupRefresh = new XButtonGroupTyped<REFRESH::REFRESH_TYPE>(panelControls);
    groupRefresh->createRadio(QStringLiteral("Manual"), REFRESH::MANUAL);
    groupRefresh->createRadio(QStringLiteral("Automatic"), REFRESH::AUTOMATIC);
    // applyRefreshMode uses buttonRefresh, panelAutomatic and panelManual, which are created
    // further down. The stored mode must therefore be selected only after all three exist.
    groupRefresh->listener += [this](REFRESH::REFRESH_TYPE mode) { applyRefreshMode(mode); };

    panelAutomatic = panelControls->createPanelHorizontal(false);
    panelAutomatic->setMargins(0, 0, 0, 0);
    panelAutomatic->createLabel(QStringLiteral("refresh"), false);
    comboInterval = panelAutomatic->add(new XTypedComboBox<unsigned>(), false);
    comboInterval->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (unsigned seconds : {1u, 2u, 3u, 4u, 5u, 10u, 20u, 30u, 60u})
        comboInterval->add(seconds, QString());
    panelAutomatic->createLabel(QStringLiteral("sec"), false);
    XCheckBox* scroll =
        panelAutomatic->createCheckBox(QStringLiteral("autoScroll"), autoScroll, QString());
    panelManual = panelControls->createPanelHorizontal(false);
    panelManual->setMargins(0, 0, 0, 0);
    buttonRefresh = panelManual->createButton(QStringLiteral("Refresh"), QString());
    buttonRefresh->listenerClicked += [this]() { refresh(); };

    // A stored interval not in the list selects nothing (the box warns); the timer keeps 1 s.
    bool intervalOk = true;
    const QString intervalText = node->getString(QStringLiteral("interValSec"), QString());
    const int interval = node->getInt(QStringLiteral("interValSec"), 1);
    if (!intervalText.isEmpty()) intervalText.toInt(&intervalOk);
    if (!intervalOk)
        logWarningF("XStatsWindow::setup, node XStatsWindow: interValSec '$' is no number",
                    intervalText);
    comboInterval->select(static_cast<unsigned>(interval));
    comboInterval->listenerValue += [this](unsigned seconds) {
        logTestF("REFRESH time now:$", seconds);
        // The list holds seconds and the timer wants milliseconds, so 5 becomes 5000. The node
        // stores the plain seconds.
        timerRefresh.setInterval(int(seconds) * 1000);
        if (getNodeWin() != nullptr)
            getNodeWin()->setInt(QStringLiteral("interValSec"), int(seconds));
    };

    bool modeOk = false;
    const QString modeText = node->getString(QStringLiteral("modeRefresh"), QString());
    int mode = modeText.toInt(&modeOk);
    // A missing entry and an unreadable one both end as mode 0, which is written back so that the
    // next start finds a number. Only the unreadable one, such as "abc", is worth a warning; an
    // empty text is normal on first use.
    if (!modeOk) {
        if (!modeText.isEmpty())
            logWarningF("XStatsWindow::setup, node XStatsWindow: modeRefresh '$' is no number",
                        modeText);
        node->setString(QStringLiteral("modeRefresh"), QStringLiteral("0"));
        mode = 0;
    }
    groupRefresh->select(static_cast<REFRESH::REFRESH_TYPE>(mode));

    autoScroll = node->getBool(QStringLiteral("autoScroll"), autoScroll);
    // The box is set before its listener is attached, so restoring the value does not write it
    // back to the node.
    scroll->setChecked(autoScroll);
    scroll->listenerChecked += [this](bool on) {
        autoScroll = on;
        if (getNodeWin() != nullptr) getNodeWin()->setBool(QStringLiteral("autoScroll"), on);
    };

    XCheckBox* boxFps = controlRow->createCheckBox(
        QStringLiteral("FPS"), false, QStringLiteral("FPS as inverse function of delta time"));
    boxFps->listenerChecked += [this](bool on) {
        fps = on;
        table->setHeader(COLUMN::DELTA, on ? QStringLiteral("FPS") : QStringLiteral("Delta (sec)"));
        table->update();
    };

    table->listenerHeaderClicked += [this](int column) { sortBy(column); };

    if (atomicFlagDebug) {
        // Each pair joins a button text with a plain function pointer. The click handler copies
        // the pointer, because the pairs are gone once the loop ends.
        for (const auto& [text, task] :
             {std::pair<QString, void (*)()>{QStringLiteral("task"),
                                             &DummyTasks::foreground_LittleCalc},
              std::pair<QString, void (*)()>{QStringLiteral("threaded/task"),
                                             &DummyTasks::backGround_Tasks}}) {
            XButton* b = controlRow->createButton(text, QString());
            b->setStyleSheet(QStringLiteral("background-color:yellow;font-size:8pt;"));
            b->listenerClicked += [task]() { task(); };
        }
    }
    controlRow->createSpacer();
    XButton* clear = controlRow->createButton(QStringLiteral("C&lear"), QString());
    // Discards the recorded slots in XTimeStats itself, not just the rows shown here.
    clear->listenerClicked += [this]() {
        XTimeStats::getInstance()->clear();
        table->setRowCount(0);
    };
    // Fills the sum label, which is still empty, and reads the slots again in the order given by
    // sortColumn and ascending; the first fill was always by number.
    refresh();
}

// Keeps the controls and the timer in step: manual mode shows the refresh button and stops the
// timer, automatic mode shows the interval panel and starts it. The mode is then stored for the
// next window.
void XStatsWindow::applyRefreshMode(REFRESH::REFRESH_TYPE mode) {
    logTestF("refresh:$", refreshToString(mode));
    buttonRefresh->setEnabled(mode == REFRESH::MANUAL);
    panelAutomatic->setVisible(mode == REFRESH::AUTOMATIC);
    panelManual->setVisible(mode == REFRESH::MANUAL);
    if (mode == REFRESH::AUTOMATIC)
        timerRefresh.start();
    else
        timerRefresh.stop();
    if (getNodeWin() != nullptr) getNodeWin()->setInt(QStringLiteral("modeRefresh"), int(mode));
}

// Records the sort choice and marks it in the header; the rows take the new order when refresh
// next fetches the slots. A click on the current column flips the direction, while another column
// keeps it: from NUMBER ascending, one click on DELTA gives DELTA ascending and a second gives
// DELTA descending.
void XStatsWindow::sortBy(int column) {
    if (column == COLUMN::TIME || column == COLUMN::PERCENT || column == COLUMN::MESSAGE) {
        logTestF("SORTING $ not implemented", columnType_toString(column));
        return;
    }
    if (column == sortColumn)
        ascending = !ascending;
    else
        sortColumn = column;
    table->set_sort_column(column, ascending);
    table->update();
}

void XStatsWindow::refresh() {
    // Must be read before the row count changes, otherwise the scroll test below would compare the
    // new count with itself.
    const int rowsBefore = table->rowCount();
    const std::vector<XTimeSlot_Impl> records = XTimeStats::getInstance()->getSortedSlotsCopy(
        columnType_to_sortType(sortColumn), ascending);
    // Also removes surplus rows when there are fewer slots than before; fillTable can only add
    // rows.
    table->setRowCount(int(records.size()));
    fillTable(records);
    // Scrolls only when the number of rows changed, so a refresh with the same count leaves the
    // user's scroll position alone.
    if (autoScroll && rowsBefore != table->rowCount()) table->scrollToBottom();
    std::uint64_t sum = 0;
    // Running slots are measured again here, slightly later than in fillTable, so the label can be
    // a little above the total behind the percentages.
    for (const XTimeSlot_Impl& slot : records) sum += elapsedOf(slot);
    labelSum->setText(formatMicrosecond_as_Sec(sum) + QStringLiteral(" sec"));
}

QString XStatsWindow::deltaText(std::uint64_t elapsedMicros, bool framesPerSecond) {
    if (!framesPerSecond) return formatMicrosecond_as_Sec(elapsedMicros);
    // No time has passed, so there is no rate to give, and the division below is avoided.
    // Otherwise 20000 microseconds give 1000000 / 20000, shown as "50.00".
    if (elapsedMicros == 0) return QStringLiteral("-");
    return QString::number(1000000.0 / double(elapsedMicros), 'f', 2);
}

// Writes one row per record, in the order given. The total is needed before the first row, because
// each percentage refers to it, hence the separate pass over the records. The table must exist;
// rows beyond the records are left untouched.
void XStatsWindow::fillTable(const std::vector<XTimeSlot_Impl>& records) {
    if (table->rowCount() < int(records.size())) table->setRowCount(int(records.size()));
    std::uint64_t sum = 0;
    for (const XTimeSlot_Impl& slot : records) sum += elapsedOf(slot);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < int(records.size()); ++i) {
        const XTimeSlot_Impl& slot = records[std::size_t(i)];
        const std::uint64_t elapsed = elapsedOf(slot);
        QString message = slot.messageBegin();
        if (!slot.messageEnd().isEmpty()) message += QStringLiteral(", ") + slot.messageEnd();
        // A zero sum, as with slots that have all measured nothing, would give 0 / 0. Normally
        // 250000 of 1000000 microseconds yields 25 percent.
        const QString percent = sum == 0 ? formatPercent(0.0, 3)
                                         : formatPercent(double(elapsed) / double(sum) * 100.0, 3);
        // The order of the entries is the column order set up by headerLabels. A running slot
        // shows RUNNING instead of its delta, yet its elapsed time still counts in the percentage.
        const struct {
            QString text;
            Qt::Alignment align;
        } cells[7] = {
            {QString::number(slot.getNumber()), right},
            {QString::number(slot.getThreadID()), right},
            {XTimeSlot_Impl::slot_type_to_string(slot.getSlotType()), right},
            {VekTime(slot.getStopwatch().getTimeStart()).getTimeString(0x170),
             Qt::AlignHCenter | Qt::AlignVCenter},
            {slot.isStartedButNotStopped() ? QStringLiteral("RUNNING") : deltaText(elapsed, fps),
             left},
            {percent, left},
            {message, left},
        };
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* item = table->item(i, c);
            // Items are created once and then reused, so a refresh only replaces texts. Alignment
            // is set at creation and stays with the column; setItem hands the item over to the
            // table, which deletes it.
            if (item == nullptr) {
                item = new QTableWidgetItem();
                item->setTextAlignment(int(cells[c].align));
                table->setItem(i, c, item);
            }
            item->setText(cells[c].text);
        }
    }
}

// ---- statics ----

XStatsWindow* XStatsWindow::createShown() {
    auto* w = new XStatsWindow();
    w->setup(KernelGUI::kernelGui().getCreateNodeXTools(QString()));
    w->setBounds(50, 50, 960, 400);
    w->show();
    return w;
}

// Covers three states: no window yet, a visible one that is closed, and an existing but hidden one
// that is merely shown again with its content intact.
void XStatsWindow::toggle_show_stats() {
    if (win == nullptr) {
        createShown();
    } else if (win->isVisible()) {
        win->close();
    } else {
        win->show();
    }
}

// Asking for the state that already holds is harmless: an existing window is reused, and hiding
// without a window does nothing.
void XStatsWindow::set_show(bool show) {
    if (show) {
        if (win == nullptr)
            createShown();
        else
            win->show();
    } else if (win != nullptr) {
        win->close();
    }
}

void XStatsWindow::hideWin() {
    // Closing saves the window state through listenerClosed; win becomes nullptr when the
    // destructor runs.
    if (win != nullptr) win->close();
}

bool XStatsWindow::isShown() { return win != nullptr && win->isVisible(); }

void XStatsWindow::setNodeVisibleFalse() {
    // Without an application node there is no configuration to mark.
    if (KernelGUI::kernelGui().getNodeApp() == nullptr) return;
    // Looks the nodes up without creating them, so a configuration that never held this window
    // stays unchanged. It resets the visible entry that setup writes as true.
    XNode* tools = KernelGUI::kernelGui().getNodeXTools(QString());
    if (tools == nullptr) return;
    XNode* stats = tools->query(kNode);
    if (stats != nullptr) stats->setBool(QStringLiteral("visible"), false);
}

QString XStatsWindow::columnType_toString(int column) {
    static const char* const names[] = {"NUMBER", "THREAD",  "SLOT_TYPE", "TIME",
                                        "DELTA",  "PERCENT", "MESSAGE"};
    // A number outside the table is still printable: 9 gives "COLUMN:9" instead of reading past
    // the array.
    if (column >= 0 && column < 7) return QString::fromLatin1(names[column]);
    return QStringLiteral("COLUMN:%1").arg(column);
}

QString XStatsWindow::refreshToString(int mode) {
    if (mode == REFRESH::AUTOMATIC) return QStringLiteral("AUTOMATIC");
    if (mode == REFRESH::MANUAL) return QStringLiteral("MANUAL");
    return QStringLiteral("REFRESH:%1").arg(mode);
}

// Translates a table column into the sort key refresh passes to XTimeStats. Columns without a key
// of their own, including the three that sortBy turns away, fall back to the slot number.
XTimeStats::SORT::SORT_TYPE XStatsWindow::columnType_to_sortType(int column) {
    switch (column) {
    case COLUMN::THREAD: return XTimeStats::SORT::THREAD;
    case COLUMN::SLOT_TYPE: return XTimeStats::SORT::TYPE_SLOT;
    case COLUMN::DELTA: return XTimeStats::SORT::DELTA_TIME;
    default: return XTimeStats::SORT::NUMBER;
    }
}

}  // namespace vek

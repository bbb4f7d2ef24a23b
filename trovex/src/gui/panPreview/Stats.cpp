/*
 * Counts the characters or words of a file on the thread pool and shows them, ranked by frequency,
 * as an HTML table in a browser widget. ini builds the widgets and must run before the button
 * logic; open_file remembers the file and shows its header. A click then starts a run, which
 * indexes the file, counts line by line, sorts, cuts the list and renders the page. Each run has
 * its own shared flag, polled by the worker, and its page is displayed in the GUI thread only if
 * that flag is still set and still the current one.
 */
#include "gui/panPreview/Stats.h"

#include "vek/Entities.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XDelimiter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <vector>

namespace trovex {

// Static, so all previews share them; page_head writes them into each page it starts. These values
// suit the light style, and open_file switches them for the dark one.
QColor private_Stats::colorBackground = QColor(222, 222, 222);
QColor private_Stats::colorText = QColor(Qt::black);

const QString private_Stats::TEXT_START = QStringLiteral("Create word len statistics");
const QString private_Stats::TEXT_CANCEL = QStringLiteral("Cancel...");
const QString private_Stats::TEXT_GO = QStringLiteral("Go");

// ---- the preview -----------------------------------------------------------------------------

Stats::Stats() : d(new private_Stats()) {}

Stats::~Stats() { delete d; }

// Returns true whatever the file is like. A file that cannot be read shows up later, as the
// "Problems with" page of a run.
bool Stats::open_file(const QFileInfo& file) {
    vek::logDebugF("Stats::open_file, <<<$>>>", file.absoluteFilePath());
    d->open_file(file);
    return true;
}

void Stats::from_node(vek::XNode* node) { vek::Preview::from_node(node); }

QWidget* Stats::widget_preview() { return d->panel; }

void Stats::ini() { d->ini(); }

// ---- the private part ------------------------------------------------------------------------

private_Stats::private_Stats() : alive(std::make_shared<int>(0)) {}

private_Stats::~private_Stats() {
    // A count still running ends at its next line; its page finds the preview gone.
    if (running) running->store(false);
}

void private_Stats::ini() {
    // A repeated call keeps the existing widgets and whatever they show.
    if (panel != nullptr) return;
    panel = new vek::XPanel(true);
    panel->setMargins(0, 0, 0, 0);
    browser = panel->add(new vek::XBrowser(), true);
    vek::XPanel* row = panel->createPanelHorizontal(false);
    row->createLabel(vek::xt(QStringLiteral("Show")), false);
    editShow = row->createLineEdit(QStringLiteral("50"), false);
    editShow->setMaximumWidth(60);
    checkAll = row->createCheckBox(vek::xt(QStringLiteral("All")), false, QString());
    // The number field is ignored while "All" is checked, so it is greyed out as well.
    checkAll->listenerChecked += [this](bool on) { editShow->setEnabled(!on); };
    row->create_fix_length_spacer(10);
    row->createLabel(vek::xt(QStringLiteral("Word Len")), false);
    comboLen = row->create<vek::XTypedComboBox<unsigned int>>();
    // The chosen value is a minimum length, not an exact one: 3 also counts longer words. The
    // value 1 is special, as statistics_page then counts characters instead of words.
    for (unsigned int n = 1; n <= 20; ++n) comboLen->add(n, QString::number(n));
    comboLen->select(3);
    row->createSpacer();
    button = row->createButton(vek::xt(TEXT_START), QString());
    button->listenerClicked += [this]() { on_go(); };
}

void private_Stats::open_file(const QFileInfo& fi) {
    file = fi;
    vek::logDebugF("private_Stats::open_file, fi:$", fi.absoluteFilePath());
    if (vek::XTools::isVekStyleDark()) {
        colorBackground = QColor(Qt::black);
        colorText = QColor(Qt::white);
    }
    // Before ini there is no browser; the file is then only remembered for a later run.
    if (browser != nullptr) browser->setHtml(page_head() + page_header(fi) + page_end());
}

// Ends the current run at the user's request. Clearing the flag makes the worker leave its loop,
// and dropping it from running makes is_running's state and the result check in on_go refer to no
// run. The worker keeps its own reference, so the flag outlives this reset.
void private_Stats::stop() {
    if (running) running->store(false);
    running.reset();
    button->setText(vek::xt(TEXT_GO));
    browser->setHtml(page_head() + page_header(file) + QStringLiteral("<hr/>\n") +
                     QStringLiteral("<br/>\n") +
                     QStringLiteral("<h3>Generating Statistics Stopped</h3>\n") + page_end());
}

// Ends a run the same way as stop but leaves the button and the browser as they are.
void private_Stats::cancel() {
    if (running) running->store(false);
    running.reset();
}

// One button serves both purposes: a click during a run stops it, any other click starts one with
// the values the fields hold at that moment.
void private_Stats::on_go() {
    if (is_running()) {
        stop();
        return;
    }
    button->setText(vek::xt(TEXT_CANCEL));
    // Zero means no limit, which is how "All" travels to cutRows. Typing 0 into the field has the
    // same effect.
    const QString countText = checkAll->isChecked() ? QStringLiteral("0") : editShow->text();
    const unsigned int len = comboLen->selected();
    bool ok = false;
    const unsigned int countShow = countText.toUInt(&ok, 10);
    if (!ok) {
        vek::logDebugF("private_Stats::ini, <<<$>>> is not a valid number", countText);
        return;
    }
    // A fresh flag per run, never a reused one. If a run is stopped and another started at once,
    // the first worker still sees its own flag as false and cannot be revived by the second.
    Flag flag = std::make_shared<std::atomic<bool>>(true);
    running = flag;
    vek::logDebugF("private_Stats::on_go, countShow:$, len:$, excludeDelims:$", countShow, len,
                   QStringLiteral("true"));
    const QFileInfo fi = file;
    // Expires when this object is destroyed, which lets the queued GUI step find out without
    // touching the object.
    std::weak_ptr<int> guard = alive;
    vek::XThreadPool::start_function_global([this, flag, fi, countShow, len, guard]() {
        QString page = statistics_page(fi, len, countShow, *flag);
        // Widgets may be used only in the GUI thread, so the worker hands over the finished page
        // instead of showing it itself.
        vek::XTools::run_in_gui_thread(
            [this, flag, guard, page]() {
                // Has to be the first test, because the next one already reads the member running.
                if (guard.expired()) return;
                // Only the latest run, and only while it is wanted.
                if (flag != running || !flag->load()) return;
                browser->setHtml(page);
                button->setText(vek::xt(TEXT_START));
                flag->store(false);
                // Without this the next click would be taken for a stop instead of a new start.
                running.reset();
            },
            0);
    });
}

// ---- the page --------------------------------------------------------------------------------

QString private_Stats::page_head() {
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
               "<html>\n<head>\n"
               "<meta http-equiv=\"content-type\" content=\"text/html; "
               "charset=utf-8\"/>\n"
               "<title>Statistics</title>\n</head>\n") +
           QStringLiteral("<body style=\"background-color:%1;color:%2;\">\n")
               .arg(colorBackground.name(), colorText.name());
}

QString private_Stats::page_end() { return QStringLiteral("</body>\n</html>\n"); }

QString private_Stats::page_header(const QFileInfo& fi) {
    // Values are inserted as they are, so callers must pass text that needs no escaping; the date
    // and size strings qualify.
    auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td style=\"padding-right:20px;padding-left:20px;\">") + label +
               QStringLiteral("</td><td>") + value + QStringLiteral("</td></tr>");
    };
    const QDateTime changed = fi.lastModified();
    const QString stamp = changed.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" - ") +
                          changed.toString(QStringLiteral("hh:mm"));
    const QString size = vek::format1000(fi.size()) + QStringLiteral(" bytes  ~") +
                         vek::formatBytes(static_cast<double>(fi.size()));
    // The path is escaped because file names may contain & or <, which would otherwise be read as
    // markup.
    return QStringLiteral("<h2>\"") + fi.absoluteFilePath().toHtmlEscaped() +
           QStringLiteral("\"</h2>") + QStringLiteral("<h3><table>") +
           row(QStringLiteral("Timestamp:"), stamp) + row(QStringLiteral("Size:"), size) +
           QStringLiteral("</table></h3>");
}

// Pads a one-digit whole part so the column lines up: 5.1234 becomes "5.123 " and then "05.123 ".
// For 42.5 the second character is a digit, so "42.500 " stays unchanged, as does "100.000 ".
QString private_Stats::format_share(double share) {
    QString text = QString::asprintf("%2.3f ", share);
    if (text.size() > 1 && text.at(1) == QLatin1Char('.')) text.prepend(QLatin1Char('0'));
    return text;
}

// Gives the character's UTF-8 form as spaced upper-case hex, for example "C3 A9" for U+00E9 and
// "E2 82 AC" for U+20AC.
QString private_Stats::utf8_bytes(QChar c) {
    return QString::fromLatin1(QString(c).toUtf8().toHex(' ').toUpper());
}

// Expects rows already sorted, since the Number column is simply the position counted from 1. Only
// the character form shows the bytes; the "---" that count_words puts there is not displayed.
QString private_Stats::statistics_table(const std::vector<StatRow>& rows, bool charForm) {
    QString out = QStringLiteral("<table width = '100%' style='border: 1px solid black'  ><tr>");
    const QStringList heads = {QStringLiteral("Number"),
                               charForm ? QStringLiteral("Char") : QStringLiteral("Word"),
                               QStringLiteral("Count"), QStringLiteral("Percentage")};
    for (const QString& h : heads) out += QStringLiteral("<th>") + h + QStringLiteral("</th>");
    if (charForm) out += QStringLiteral("<th>Bytes</th>");
    out += QStringLiteral("</tr>");
    auto cell = [](const QString& value) {
        return QStringLiteral("<td style='text-align:center;'>") + value + QStringLiteral("</td>");
    };
    int number = 1;
    for (const StatRow& r : rows) {
        out += QStringLiteral("<tr>");
        out += cell(QString::number(number++));
        // Delimiters (among them < > & and quotes) are never counted, so entities suffice.
        out += cell(vek::encode_entities(r.text));
        out += cell(QString::number(r.count));
        out += cell(format_share(r.share));
        if (charForm) out += cell(r.bytes);
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>");
    return out;
}

namespace {

bool openIndex(vek::XLineReaderDA& reader, const QFileInfo& fi, const std::atomic<bool>& running,
               quint64 maxLineLength) {
    // Directories and missing paths are turned away before the reader is involved.
    if (!fi.isFile()) return false;
    // A stop also cuts the index build of a large file short.
    return reader.openFile(fi.absoluteFilePath(), maxLineLength, true,
                           [&running](std::uint64_t) { return running.load(); });
}

// Percentages refer to all counted items, not just the rows shown. With counts 6, 3 and 1 the
// total is 10 and the shares are 60, 30 and 10; if the list is cut to two rows, they still read 60
// and 30.
void finishRows(StatCount& out) {
    for (StatRow& r : out.rows)
        r.share = out.total == 0
                      ? 0.0
                      : static_cast<double>(r.count) / static_cast<double>(out.total) * 100.0;
}

void cutRows(StatCount& out, unsigned int countShow) {
    // Taken before the cut, so the page reports the full number of different entries even when
    // fewer are listed.
    out.unique = out.rows.size();
    if (countShow != 0 && out.rows.size() > countShow) out.rows.resize(countShow);
}

}  // namespace

StatCount private_Stats::count_chars(const QFileInfo& fi, unsigned int countShow,
                                     const std::atomic<bool>& running, quint64 maxLineLength) {
    StatCount out;
    // The clock starts before the file is opened, so the reported time includes building the line
    // index.
    const std::uint64_t start = vek::getMicroseconds();
    vek::XLineReaderDA reader;
    if (!openIndex(reader, fi, running, maxLineLength)) {
        // Opening fails both for an unreadable file and for a stop during indexing. The flag tells
        // them apart: still set means a real failure, which leads to the "Problems with" page.
        out.stopped = !running.load();
        return out;
    }
    out.opened = true;
    // Both tables have one slot for each possible 16-bit QChar value, so any character can index
    // them directly without a range check.
    std::vector<quint32> counts(0x10000, 0);
    std::vector<bool> delimiter(0x10000, false);
    for (QChar c : vek::XDelimiter::sDelimAll) delimiter[c.unicode()] = true;
    const std::vector<vek::XLineInfo>& entries = reader.lineInfos();
    out.lines = entries.size();
    for (const vek::XLineInfo& entry : entries) {
        if (!running.load()) break;
        const QString text = reader.lineAt(entry);
        for (QChar c : text) {
            // Delimiters are left out of the total as well, so they do not lower the shares of the
            // others.
            if (delimiter[c.unicode()]) continue;
            ++counts[c.unicode()];
            ++out.total;
        }
    }
    // Partial counts are discarded. A stop that arrives after the last line was read is treated
    // the same way.
    if (!running.load()) {
        out.stopped = true;
        return out;
    }
    for (unsigned int code = 0; code < counts.size(); ++code) {
        if (counts[code] == 0) continue;
        const QChar c(static_cast<ushort>(code));
        out.rows.push_back(StatRow{QString(c), counts[code], 0.0, utf8_bytes(c)});
    }
    // Stable: equal counts keep the order of their codes.
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const StatRow& a, const StatRow& b) { return a.count > b.count; });
    out.micros = vek::getMicroseconds() - start;
    finishRows(out);
    cutRows(out, countShow);
    return out;
}

StatCount private_Stats::count_words(const QFileInfo& fi, unsigned int minLength,
                                     unsigned int countShow, const std::atomic<bool>& running,
                                     quint64 maxLineLength) {
    StatCount out;
    const std::uint64_t start = vek::getMicroseconds();
    vek::XLineReaderDA reader;
    if (!openIndex(reader, fi, running, maxLineLength)) {
        out.stopped = !running.load();
        return out;
    }
    out.opened = true;
    std::vector<bool> delimiter(0x10000, false);
    for (QChar c : vek::XDelimiter::sDelimAll) delimiter[c.unicode()] = true;
    // Keys are compared exactly, so "The" and "the" are separate words.
    QHash<QString, quint32> counts;
    const std::vector<vek::XLineInfo>& entries = reader.lineInfos();
    out.lines = entries.size();
    for (const vek::XLineInfo& entry : entries) {
        // Polled like the character count, so a stop ends a long count too.
        if (!running.load()) break;
        const QString text = reader.lineAt(entry);
        const int n = text.size();
        int i = 0;
        // Each pass skips delimiters, then takes the run up to the next one. For "ab<cdef" and
        // minLength 3, the first pass finds "ab" with length 2 and drops it; the second starts at
        // index 3, finds "cdef" with length 4 and counts it. Delimiters at the end of a line leave
        // a run of length 0, which the test below rejects. A word never continues into the next
        // line.
        while (i < n) {
            while (i < n && delimiter[text.at(i).unicode()]) ++i;
            const int first = i;
            while (i < n && !delimiter[text.at(i).unicode()]) ++i;
            const int len = i - first;
            if (len > 0 && static_cast<unsigned int>(len) >= minLength) {
                ++counts[text.mid(first, len)];
                ++out.total;
            }
        }
    }
    if (!running.load()) {
        out.stopped = true;
        return out;
    }
    out.rows.reserve(static_cast<size_t>(counts.size()));
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        out.rows.push_back(StatRow{it.key(), it.value(), 0.0, QStringLiteral("---")});
    // A QHash has no defined order, so equal counts are ordered by text; otherwise the same file
    // could list its ties differently from run to run, and the cut could keep different words.
    std::sort(out.rows.begin(), out.rows.end(), [](const StatRow& a, const StatRow& b) {
        if (a.count != b.count) return a.count > b.count;
        return a.text < b.text;
    });
    out.micros = vek::getMicroseconds() - start;
    finishRows(out);
    cutRows(out, countShow);
    return out;
}

// Callers must handle a stopped count first; this function only distinguishes opened from not
// opened. For words, the "symbols" in the summary are the words that reached the minimum length.
QString private_Stats::statistics_page(const StatCount& c, bool charForm, const QFileInfo& fi) {
    QString out =
        private_Stats::page_head() + private_Stats::page_header(fi) + QStringLiteral("<hr/>\n");
    if (!c.opened) {
        return out + QStringLiteral("<p>") +
               QStringLiteral("Problems with '%1'").arg(fi.absoluteFilePath().toHtmlEscaped()) +
               QStringLiteral("</p>") + private_Stats::page_end();
    }
    vek::logInfoF("");
    out += QStringLiteral("read %1 lines, found %2 symbols, %3 are unique ( in %4 sec)\n")
               .arg(vek::format1000(static_cast<qint64>(c.lines)),
                    vek::format1000(static_cast<qint64>(c.total)),
                    vek::format1000(static_cast<qint64>(c.unique)),
                    vek::formatMicrosecond_as_Sec(c.micros));
    out += QStringLiteral("<hr/>\n");
    out += private_Stats::statistics_table(c.rows, charForm);
    out += private_Stats::page_end();
    return out;
}

QString private_Stats::char_statistics(const QFileInfo& fi, unsigned int countShow,
                                       const std::atomic<bool>& running) {
    const StatCount c = count_chars(fi, countShow, running);
    // This text does not reach the browser through on_go: a count is marked stopped only when its
    // flag is false, and on_go drops the page of such a run.
    if (c.stopped) return QStringLiteral("break!");
    return statistics_page(c, true, fi);
}

QString private_Stats::word_statistics(const QFileInfo& fi, unsigned int minLength,
                                       unsigned int countShow, const std::atomic<bool>& running) {
    const StatCount c = count_words(fi, minLength, countShow, running);
    if (c.stopped) return QStringLiteral("break!");
    return statistics_page(c, false, fi);
}

// Runs in the pool thread for on_go, so it only builds and returns text and touches no widget.
QString private_Stats::statistics_page(const QFileInfo& fi, unsigned int minLength,
                                       unsigned int countShow, const std::atomic<bool>& running) {
    return minLength == 1 ? char_statistics(fi, countShow, running)
                          : word_statistics(fi, minLength, countShow, running);
}

}  // namespace trovex

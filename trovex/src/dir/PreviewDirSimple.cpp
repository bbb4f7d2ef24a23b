/*
 * Shows a folder as an HTML page of figures. open_file lists the folder's own level on the thread
 * pool and posts the page to the GUI thread, while onDeepInfo has a second task count the whole
 * tree. That count publishes its figures as it goes, and a timer turns them into interim pages
 * until the finished one arrives. A generation number drops listings overtaken by a later
 * open_file, and a weak pointer drops those that arrive after the preview is gone. ini must come
 * before a count, since it adds the listener that clears busy.
 */
#include "dir/PreviewDirSimple.h"

#include "vek/plind/XBrowser.h"
#include "vek/plind/CannotRead.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/UndecodableNames.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace trovex {

namespace {

// The listing and the search for undecodable names share this filter, so both look at the same
// kinds of entries. Without NoDotAndDotDot the "." and ".." entries would be counted as folders.
constexpr QDir::Filters kAll = QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;

}  // namespace

// ---- counting ----------------------------------------------------------------------------------

PDirInfo::PDirInfo() {
    textExtensions.reserve(8);
    textExtensions.max_load_factor(1.0f);
}

// Walks the tree below folder on the counting thread; the start folder itself is not counted.
// running is also the stop signal: once it is cleared, the walk ends at the next entry and the
// figures reached so far remain.
void PDirInfo::scan_dir(const QString& folder) {
    running.store(true);
    // A stop that came while the count waited for its thread.
    if (cancelled.load()) running.store(false);
    path = folder;
    QElapsedTimer timer;
    timer.start();
    // A count stopped before it began passes here too, so its page does not repeat the folder and
    // file figures of the run before.
    files.store(0);
    textFiles.store(0);
    folders.store(0);
    bytes.store(0);
    textBytes.store(0);
    hiddenFolders.store(0);
    hiddenFiles.store(0);
    namesLeftOut.store(0);
    insideLeftOut.store(0);
    unreadable.store(0);
    // Holds the real paths from the start folder down to the one being read, which is what the
    // loop check needs.
    std::vector<QString> descent{QFileInfo(folder).canonicalFilePath()};
    if (!folder.isEmpty()) scan_dir_recursive(QDir(folder), descent, false);
    running.store(false);
    vek::logDebugF("PDirInfo::~scan_dir, di:{$}, within $ sec", toString(),
                   vek::formatMicrosecond_as_Sec(quint64(timer.nsecsElapsed() / 1000)));
}

// inHidden is handed down, so whatever lies below a hidden folder counts as hidden under any name:
// for a hidden folder .b holding c.txt, hiddenFolders and hiddenFiles each grow by 1.
void PDirInfo::scan_dir_recursive(const QDir& dir, std::vector<QString>& descent, bool inHidden) {
    const QFileInfoList entries = dir.entryInfoList(kAll, QDir::NoSort);
    // What the toolkit cannot name or list is kept apart from the figures, which hold only
    // what the listing shows (a name's kind and contents would not be known there anyway).
    int error = 0;
    for (const vek::UndecodableEntry& e : vek::undecodableEntriesCounted(
             dir.path(), kAll, [this]() { return !running.load(); }, &error)) {
        // An undecodable folder that holds 2 folders and 5 files adds 1 to namesLeftOut and 7 to
        // insideLeftOut.
        namesLeftOut.store(namesLeftOut.load() + 1);
        insideLeftOut.store(insideLeftOut.load() + e.foldersInside + e.filesInside);
    }
    if (error != 0) unreadable.store(unreadable.load() + 1);
    for (const QFileInfo& entry : entries) {
        if (!running.load()) return;
        const bool hidden = inHidden || entry.isHidden();
        if (entry.isDir()) {
            // The size of the folder entry itself goes into bytes. A separate load and store is
            // enough for these figures because the counting thread alone writes them; with a
            // second writer, additions could be lost.
            bytes.store(bytes.load() + entry.size());
            folders.store(folders.load() + 1);
            if (hidden) hiddenFolders.store(hiddenFolders.load() + 1);
            // Only a link can lead back up: a plain folder's real path is its parent's plus
            // its name.
            const QString real = entry.isSymLink()
                                     ? entry.canonicalFilePath()
                                     : descent.back() + QLatin1Char('/') + entry.fileName();
            // The entry is already counted; just the descent is skipped. If /a/b/up links to /a,
            // descent holds /a and /a/b, the link resolves to /a, and the walk stays out. Only the
            // folders above are compared, so a folder reached by two links is counted for each.
            if (real.isEmpty() || std::find(descent.begin(), descent.end(), real) != descent.end())
                continue;
            // Push and pop must stay paired around the call, so that descent.back() is again the
            // folder being read when the next entry's path is built.
            descent.push_back(real);
            scan_dir_recursive(QDir(entry.absoluteFilePath()), descent, hidden);
            descent.pop_back();
        } else {
            files.store(files.load() + 1);
            if (hidden) hiddenFiles.store(hiddenFiles.load() + 1);
            bytes.store(bytes.load() + entry.size());
            if (textExtensions.count(vek::getFileExtension(entry.fileName(), true)) != 0) {
                // Text files are a subset: they are already included in files and bytes.
                textFiles.store(textFiles.load() + 1);
                textBytes.store(textBytes.load() + entry.size());
            }
        }
    }
}

QString PDirInfo::toString() const {
    return QStringLiteral("dirs:%1, files:%2, bytes:%3, text files:%4, text bytes:%5")
        .arg(vek::format1000(folders.load()), vek::format1000(files.load()),
             vek::formatBytes(double(bytes.load())), vek::format1000(textFiles.load()),
             vek::formatBytes(double(textBytes.load())));
}

PreviewDirSimple::DirScannerThread::~DirScannerThread() = default;

// Runs on the pool thread and leaves the finished page in result for the finish listener. It works
// on countPath because open_file may change path while the count waits or runs.
void PreviewDirSimple::DirScannerThread::runCustom() {
    const QString folder = countPath;
    const QDateTime modified = QFileInfo(folder).lastModified();
    statistics.scan_dir(folder);
    std::vector<Row> rows{{vek::xt(QStringLiteral("Date+Time")),
                           modified.toString(QStringLiteral("yyyy/MM/dd - hh:mm"))}};
    // When hidden shares are not to be told, 0 is passed for them and count_rows leaves their rows
    // out.
    for (auto& row :
         count_rows(vek::xt(QStringLiteral("Subdirectories")), statistics.folders.load(),
                    sayHidden ? statistics.hiddenFolders.load() : 0, statistics.files.load(),
                    sayHidden ? statistics.hiddenFiles.load() : 0))
        rows.push_back(std::move(row));
    rows.push_back(
        {vek::xt(QStringLiteral("Text Files")), vek::format1000(statistics.textFiles.load())});
    rows.push_back({vek::xt(QStringLiteral("Text Bytes")),
                    vek::formatBytes(double(statistics.textBytes.load()))});
    for (auto& row : left_out_rows(statistics.namesLeftOut.load(), statistics.insideLeftOut.load(),
                                   statistics.unreadable.load()))
        rows.push_back(std::move(row));
    const QString body = QStringLiteral("Total (recursive)<br/>") + html_table(rows);
    result = html_page(folder, body);
    vek::logDebugF("PreviewDirSimple::DirScannerThread::~runCustom");
}

// ---- pages -------------------------------------------------------------------------------------

QString PreviewDirSimple::html_table(const std::vector<Row>& rows) {
    QString out = QStringLiteral("<table>");
    for (const Row& row : rows) {
        // A part row is set in and lighter than the figure it belongs to.
        if (row.part)
            out +=
                QStringLiteral(
                    "<tr><td style=\"padding-right:20px;padding-left:40px;font-weight:normal;\">") +
                row.label + QStringLiteral("</td><td style=\"font-weight:normal;\">");
        else
            out += QStringLiteral("<tr><td style=\"padding-right:20px;padding-left:20px;\">") +
                   row.label + QStringLiteral("</td><td>");
        out += row.value + QStringLiteral("</td></tr>");
    }
    return out + QStringLiteral("</table>");
}

// Gives a row for folders and one for files, each followed by a part row if its hidden share is
// not 0. With 12 folders, 3 of them hidden, and 40 files, none hidden, the rows are 12, 3 and 40.
std::vector<PreviewDirSimple::Row> PreviewDirSimple::count_rows(const QString& foldersLabel,
                                                                std::int64_t folders,
                                                                std::int64_t hiddenFolders,
                                                                std::int64_t files,
                                                                std::int64_t hiddenFiles) {
    std::vector<Row> rows;
    const auto add = [&rows](const QString& label, std::int64_t n, std::int64_t hidden) {
        rows.push_back({label, vek::format1000(n)});
        if (hidden != 0)
            rows.push_back(
                {vek::xt(QStringLiteral("of these, hidden")), vek::format1000(hidden), true});
    };
    add(foldersLabel, folders, hiddenFolders);
    add(vek::xt(QStringLiteral("Files")), files, hiddenFiles);
    return rows;
}

// A figure of 0 gives no row, so a folder read completely yields an empty list. open_file passes 0
// for the last two, as it looks at one level and reports an unreadable folder in words.
std::vector<PreviewDirSimple::Row> PreviewDirSimple::left_out_rows(std::int64_t names,
                                                                   std::int64_t inside,
                                                                   std::int64_t unreadable) {
    std::vector<Row> rows;
    const auto add = [&rows](const char* label, std::int64_t n) {
        if (n != 0) rows.push_back({vek::xt(QLatin1String(label)), vek::format1000(n)});
    };
    add("Names not UTF-8, left out", names);
    add("Entries in those folders", inside);
    add("Unreadable folders, left out", unreadable);
    return rows;
}

// body must be finished HTML and goes in as it stands; the folder is plain text and is escaped
// here, since a name may contain characters such as < or &.
QString PreviewDirSimple::html_page(const QString& folder, const QString& body) {
    QString out = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n");
    if (vek::XTools::isVekStyleDark())
        out += QStringLiteral("<body style=\"background-color:#2d3339;color:white;\">\n");
    else
        out += QStringLiteral("<body style=\"background-color:%1;\">\n")
                   .arg(QColor(222, 222, 222).name());
    // One arg call fills both places at once, so a "%1" inside a folder name is not replaced in
    // turn.
    out += QStringLiteral("<h2>%1 \"%2\"</h2>")
               .arg(vek::xt(QStringLiteral("Directory")),
                    QFileInfo(folder).absoluteFilePath().toHtmlEscaped());
    // The heading makes the table bold, which is why html_table sets part rows back to normal
    // weight.
    out += QStringLiteral("<h3>") + body + QStringLiteral("</h3>");
    return out + QStringLiteral("</body>\n</html>\n");
}

// ---- the preview -------------------------------------------------------------------------------

PreviewDirSimple::PreviewDirSimple() : scanner(std::make_shared<DirScannerThread>()) {}

PreviewDirSimple::~PreviewDirSimple() {
    // Goes first, so that a listing page that reaches the GUI thread later finds life expired and
    // touches no member.
    life.reset();
    // The count stops; its page reaches nobody. The task itself lives on with the pool until
    // its run has ended.
    scanner->listenerFinished.set(std::function<void()>());
    scanner->enableListener(false);
    scanner->statistics.cancelled.store(true);
    scanner->statistics.running.store(false);
    // Waits only if a count was started and its end has not been handled yet, and for at most
    // about 3 seconds.
    if (busy) {
        QElapsedTimer timer;
        timer.start();
        while (!scanner->isFinished() && timer.elapsed() < 3000) QThread::msleep(1);
    }
    // A panel with a parent belongs to the widget tree, which deletes it; one that was never
    // placed is deleted here.
    if (panel != nullptr && panel->parentWidget() == nullptr) delete panel;
}

QString PreviewDirSimple::author() { return QStringLiteral("Trovex"); }

void PreviewDirSimple::from_node(vek::XNode* node) { AbstractPreviewDir::from_node(node); }

QWidget* PreviewDirSimple::widget_preview() { return panel; }

void PreviewDirSimple::ini() {
    // A second call would replace the panel and add the finish listener twice.
    if (panel != nullptr) return;
    panel = new vek::XPanel(Qt::Vertical);
    browser = panel->add(new vek::XBrowser(), true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    browser->setSizePolicy(policy);
    panel->setSunken();
    panel->setMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    scanner->prepareListener(true);
    progressTimer = new QTimer(panel);
    progressTimer->setInterval(250);
    QObject::connect(progressTimer, &QTimer::timeout, panel, [this]() { show_progress(); });
    browser->listenerKeyPress += [this](const vek::XVekKeyEvent& e) {
        if (e.key() == Qt::Key_Escape && busy) cancel_count();
    };
    // Clearing busy is what permits the next count. The timer stops before the page is set, so no
    // interim page can cover the finished one.
    scanner->listenerFinished += [this]() {
        vek::logDebugF("PreviewDirSimple::ini, done");
        scanner->enableListener(false);
        busy = false;
        progressTimer->stop();
        page = scanner->result;
        browser->setHtml(page);
    };
    scanner->enableListener(true);
}

// Names the folder of the latest open_file, even while its listing is still under way.
QFileInfo PreviewDirSimple::file_info() { return QFileInfo(scanner->path); }

// Returns true at once, before anything is known about the folder; the page follows when the
// task's second part runs on the GUI thread.
bool PreviewDirSimple::open_file(const QFileInfo& file) {
    const QString folder = file.absoluteFilePath();
    scanner->path = folder;
    // The listing grows with the folder: it runs on the pool, the page follows.
    const unsigned int generation = ++listGeneration;
    listing = true;
    // The pool part works on these copies and reads no member, because the preview may be gone
    // while it runs.
    const std::weak_ptr<int> alive = life;
    const bool hiddenShown = hiddenListed;
    vek::XThreadPool::start_function_global([this, alive, generation, folder, hiddenShown]() {
        const QFileInfo info(folder);
        // An empty path would list the working folder.
        const QFileInfoList entries =
            folder.isEmpty() ? QFileInfoList() : QDir(folder).entryInfoList(kAll, QDir::NoSort);
        qint64 dirs = 0;
        qint64 others = 0;
        qint64 hiddenDirs = 0;
        qint64 hiddenOthers = 0;
        for (const QFileInfo& e : entries) {
            (e.isDir() ? dirs : others) += 1;
            // Hidden entries are already in dirs and others; the extra figures give their share.
            // With 5 folders, 2 of them hidden and left out of the listing, dirs is 5 and
            // hiddenDirs 2.
            if (!hiddenShown && e.isHidden()) (e.isDir() ? hiddenDirs : hiddenOthers) += 1;
        }
        // The figures are the listing's; names it cannot take are said beside them (and named
        // in the log), a folder that cannot be listed is said instead of them.
        int error = 0;
        const qint64 leftOut =
            folder.isEmpty() ? 0 : qint64(vek::undecodableEntries(folder, kAll, &error).size());
        // Asked for only after an error, so an empty text stands for a folder that could be
        // listed.
        const QString problem = error != 0 ? vek::readProblem(folder) : QString();
        const QDateTime modified = info.lastModified();
        vek::XTools::run_in_gui_thread(
            [this, alive, generation, folder, modified, dirs, others, hiddenDirs, hiddenOthers,
             leftOut, problem]() {
                // If A is opened and then B, A's task carries 1 and B's 2; should A's page come
                // late, 1 no longer equals listGeneration and it is dropped. The life check must
                // come first, as listGeneration is a member.
                if (alive.expired() || generation != listGeneration) return;
                listing = false;
                // A count's page stays until the next folder comes.
                std::vector<Row> rows{
                    {vek::xt(QStringLiteral("Date")),
                     modified.toString(QStringLiteral("yyyy/MM/dd"))},
                    {vek::xt(QStringLiteral("Time")), modified.toString(QStringLiteral("hh:mm"))},
                };
                QString body;
                if (problem.isEmpty()) {
                    // The figures count hidden entries; while the listing beside the page
                    // leaves them out, their share is said under each.
                    for (auto& row : count_rows(vek::xt(QStringLiteral("Subdirs")), dirs,
                                                hiddenDirs, others, hiddenOthers))
                        rows.push_back(std::move(row));
                    for (auto& row : left_out_rows(leftOut, 0, 0)) rows.push_back(std::move(row));
                    body = html_table(rows);
                } else {
                    body = html_table(rows) + QStringLiteral("<br/>") +
                           vek::xtCannotRead(problem, folder).toHtmlEscaped();
                }
                page = html_page(folder, body);
                if (browser != nullptr) browser->setHtml(page);
            },
            0);
    });
    return true;
}

// Opening the same folder again raises the generation, so a listing still under way gives way to
// the new one.
void PreviewDirSimple::refresh() {
    vek::logInfoF("PreviewDirSimple::refresh....");
    open_file(file_info());
}

void PreviewDirSimple::set_text_file_extensions(
    const std::unordered_set<QString, vek::QHashString>& e) {
    // Kept here and handed to the next count: a running count keeps its own set.
    textExtensions = e;
}

// Acts as a switch: it starts a count, or stops the one queued or running. After a stop busy stays
// true until the finish listener has run, so a request in between cancels again and starts
// nothing.
void PreviewDirSimple::onDeepInfo() {
    vek::logDebugF("PreviewDirSimple::onDeepInfo");
    if (busy) {
        // Queued or counting: the task is not started twice, the request stops it.
        vek::logDebugF("PreviewDirSimple::onDeepInfo - Cancelled");
        cancel_count();
        return;
    }
    busy = true;
    // The task gets its own copies before it starts, since the pool thread reads them without a
    // lock.
    scanner->countPath = scanner->path;
    scanner->sayHidden = !hiddenListed;
    scanner->statistics.textExtensions = textExtensions;
    // A stop left over from the last count would otherwise end this one at its start.
    scanner->statistics.cancelled.store(false);
    scanner->reuse();
    // The finish listener switches itself off after each run, so it has to be enabled again.
    scanner->enableListener(true);
    // The lambda's shared pointer keeps the task alive if the preview is deleted during the run.
    const std::shared_ptr<DirScannerThread> task = scanner;
    vek::XThreadPool::start_function_global(
        [task]() { static_cast<QRunnable*>(task.get())->run(); });
    if (progressTimer != nullptr) progressTimer->start();
}

// This only requests the stop. cancelled is set before running is cleared, while scan_dir sets
// running before it reads cancelled; so a count that begins at the same moment sees one or the
// other.
void PreviewDirSimple::cancel_count() {
    scanner->statistics.cancelled.store(true);
    scanner->statistics.running.store(false);
}

void PreviewDirSimple::show_progress() {
    // A tick that comes when no count is active must not overwrite the page.
    if (!busy || browser == nullptr) return;
    // What the count has reached; its own page replaces this when it ends.
    const PDirInfo& s = scanner->statistics;
    // Uses countPath, as another folder may have been opened meanwhile. The two figures are read
    // one after the other while the count goes on, so they may differ slightly in time.
    page = html_page(
        scanner->countPath,
        QStringLiteral("Total (recursive) ...<br/>") +
            html_table({
                {vek::xt(QStringLiteral("Subdirectories")), vek::format1000(s.folders.load())},
                {vek::xt(QStringLiteral("Files")), vek::format1000(s.files.load())},
            }));
    browser->setHtml(page);
}

}  // namespace trovex

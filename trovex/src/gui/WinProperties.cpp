/*
 * Shows one file's path, size and time and runs up to three checksum jobs on it, one per
 * algorithm. setup builds the widgets and must come before set_file, which fills them and may
 * start the jobs through on_calc_all. The jobs report their end through listeners that write the
 * result fields, while a timer polls them for the progress bar. That timer also stands for the
 * running state, so starting, cancelling, copying and closing all depend on it. Closing clears the
 * run flags, waits briefly for the jobs and then saves the window state.
 */
#include "gui/WinProperties.h"

#include "gui/config/WinFinderConfig.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/XNode.h"
#include "vek/XTimer.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XClipboard.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace trovex {

namespace {

// The order must match algos in the constructor and the index given to create_crc_panel. The names
// are also the keys of the stored switches, so changing one makes its saved choice fall back to
// the default.
const char* const kAlgoNames[3] = {"MD5", "SHA1", "SHA256"};

QString timeText(const QFileInfo& file) {
    return file.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
}

// A stored switch that is neither a yes nor a no keeps the default.
bool readSwitch(const vek::XNode* node, const QString& key, bool def) {
    if (!node->hasAttribute(key)) return def;
    const QString text = node->getString(key, QString()).trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("on")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("off")) return false;
    bool number = false;
    // "2" gives true, "0" and "-1" give false, and "yes" is no number, so it gives def.
    const long long value = text.toLongLong(&number);
    return number ? value > 0 : def;
}

}  // namespace

// The jobs exist from construction on, before any widget does. jobs holds the shared ownership,
// and listJobs holds plain pointers to the same objects in the same order, so an index means the
// same algorithm in both.
WinProperties::WinProperties(QWidget* parent) : WindowBase(parent) {
    const vek::CheckSum::ALGO algos[3] = {vek::CheckSum::ALGO::MD5, vek::CheckSum::ALGO::SHA1,
                                          vek::CheckSum::ALGO::SHA256};
    for (int i = 0; i < 3; ++i) {
        jobs[i] = std::make_shared<ThreadCalc>();
        jobs[i]->checkSum.set_algo(algos[i]);
        listJobs.push_back(jobs[i].get());
    }
    set_icon(QStringLiteral(":/trx/icons/find3.svg"), QSize(64, 64));
    listenerClosed += [this]() { on_close(); };
}

WinProperties::~WinProperties() {
    // A window deleted without a close: the jobs still must not outlive their run flags' use.
    for (ThreadCalc* job : listJobs) job->flagRun.set(false);
    for (ThreadCalc* job : listJobs) job->enableListener(false);
}

QString WinProperties::toString() const {
    return hasName() ? QStringLiteral("WinProperties@") + getName()
                     : QStringLiteral("WinProperties");
}

// Call it once, with a node that outlives the window's widgets: the check boxes write their state
// straight into its CHECKSUMS child. A null node or a second call is treated as fatal.
void WinProperties::setup(vek::XNode* node, bool deleteOnClose) {
    if (node == nullptr) VEK_NULL_FATAL("node == NULL");
    if (flagSetUp) VEK_NULL_FATAL("WinProperties::setup, second call");
    flagSetUp = true;
    if (deleteOnClose) setDeleteOnClose(true);
    setCloseOnKeyEscape();
    setNodeWin(node);
    vek::XMainPanel* content = createContentPanel(true);

    vek::XPanel* rowFile = content->createPanelHorizontal(false);
    vek::XLabel* labelFile = rowFile->createLabel(vek::xt(QStringLiteral("File")), false);
    labelFile->setMinimumWidth(100);
    labelFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editPath = rowFile->createLineEdit(QString(), true);
    editPath->setReadOnly(true);
    QSizePolicy policy = editPath->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    editPath->setSizePolicy(policy);
    editSize = rowFile->createLineEdit(QString(), false);
    editSize->setReadOnly(true);
    editDate = rowFile->createLineEdit(QString(), false);
    editDate->setReadOnly(true);

    // With nothing stored yet, MD5 starts switched on and the two SHA sums switched off.
    vek::XNode* nodeChecksums = node->getCreateNode(QStringLiteral("CHECKSUMS"), QString());
    create_crc_panel(content, 100, nodeChecksums, 0, true);
    create_crc_panel(content, 100, nodeChecksums, 1, false);
    create_crc_panel(content, 100, nodeChecksums, 2, false);

    vek::XPanel* rowButtons = content->createPanelHorizontal(false);
    vek::XButton* btCalc =
        rowButtons->createButton(QIcon(QStringLiteral(":/trx/icons/calc.svg")),
                                 vek::xt(QStringLiteral("Calculate checksum")), QString());
    btCalc->setIconSize(QSize(16, 16));
    btCalc->setObjectName(QStringLiteral("calc"));
    btCalc->listenerClicked += [this]() {
        vek::logDebugF("WinProperties::setup - calc all");
        on_calc_all();
    };
    vek::XButton* btCopyAll =
        rowButtons->createButton(QIcon(icon_path(QStringLiteral("copy.svg"))),
                                 vek::xt(QStringLiteral("Copy all")), QString());
    btCopyAll->setToolTip(vek::xt(QStringLiteral("Copy all to Clipboard")));
    btCopyAll->listenerClicked += [this]() { on_copy_all(); };
    // The spacer and the progress bar share one place in the row: whenever one is shown the other
    // is hidden, so the button after them keeps to its side.
    spacerProgress = rowButtons->createSpacer();
    progressBar = rowButtons->createProgressBar(0, 100, 0, Qt::Horizontal);
    progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    progressBar->hide();
    vek::XButton* btManager =
        rowButtons->createButton(vek::xt(QStringLiteral("File Manager")), QString());
    btManager->listenerClicked += [this]() {
        vek::logDebugF("WinProperties::setup - explorer <$>", fileInfo.absoluteFilePath());
        vek::XTools::showFolderInFileManager(fileInfo.absoluteFilePath());
    };

    content->createSpacer();
    // Created idle: on_calc_all starts it, and it stops itself at the first tick that finds no job
    // running. Until setup has made it, isRunning answers false through its null check.
    timerProgress = new vek::XTimer();
    timerProgress->setParent(this);
    timerProgress->setInterval(100);
    timerProgress->listenerTimeout += [this]() { on_timer_check_progress(); };
}

// Builds the row of one algorithm and ties its widgets to the job with the same index. The check
// box drives flagEnabled, which on_calc_all and on_copy_all read, and the job's finish listener
// fills the result field.
void WinProperties::create_crc_panel(vek::XPanel* panel, int labelWidth, vek::XNode* nodeChecksums,
                                     int index, bool defaultOn) {
    ThreadCalc* job = listJobs[index];
    const QString algo = QString::fromLatin1(kAlgoNames[index]);
    vek::XPanel* row = panel->createPanelHorizontal(false);
    vek::XLabel* label = row->createLabel(algo, false);
    label->setMinimumWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Set before the box is created, because the box takes its first state from this flag. The
    // toggled handler is connected later, so building the row writes nothing to the node.
    job->flagEnabled.set(readSwitch(nodeChecksums, algo, defaultOn));
    vek::XCheckBox* check = row->createCheckBox(QString(), job->flagEnabled.get(), QString());
    check->setObjectName(algo);
    vek::XLineEdit* result = row->createLineEdit(QString(), true);
    result->setReadOnly(true);
    result->setMinimumWidth(900);
    QSizePolicy policy = result->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    result->setSizePolicy(policy);
    editResults[index] = result;
    vek::XButton* btCopy = row->createButton(QIcon(icon_path(QStringLiteral("copy.svg"))),
                                             vek::xt(QStringLiteral("Copy")), QString());
    btCopy->setIconSize(QSize(16, 16));
    btCopy->setToolTip(vek::xt(QStringLiteral("Copy to Clipboard")));
    btCopy->listenerClicked += [result]() { vek::XClipboard::setText(result->text()); };

    // Toggled by the box or by a click on the label.
    QObject::connect(check, &QCheckBox::toggled, this, [job, result, nodeChecksums, algo](bool on) {
        job->flagEnabled.set(on);
        // A sum that is switched off must not stay on view as if it were still wanted.
        if (!on) result->clear();
        nodeChecksums->setBool(algo, on);
    });
    label->listenerMousePress += [check](const vek::XMouseEvent&) { check->toggle(); };

    job->prepareListener(true);
    job->enableListener(true);
    // The job can outlive the window through its pool task, so the field is held by a guarded
    // pointer. The job itself is captured as a plain pointer: the listener is stored inside it,
    // and a shared pointer there would keep the job alive for good.
    QPointer<vek::XLineEdit> guard(result);
    job->listenerFinished += [job, guard]() {
        vek::logDebugF("WinProperties::create_crc_panel - FINISHED");
        if (!guard) return;
        const vek::CheckSum& sum = job->checkSum;
        // A failed run, or one that ended without a sum, leaves the field empty instead of showing
        // a partial or older value.
        if (sum.get_error() != vek::CheckSum::ERR::NO_ERROR ||
            sum.get_algo() == vek::CheckSum::ALGO::NOT_DEFINED || sum.get_checksum().isEmpty())
            guard->clear();
        else
            guard->setText(sum.toString(false));
    };
}

void WinProperties::set_title(const QFileInfo& file) { setTitle(file.fileName()); }

// Needs setup to have run, since it writes to the edit fields. The path, size and time are shown
// at once; checksums follow only if automatic calculation is on and the file is small enough.
void WinProperties::set_file(const QFileInfo& file) {
    fileInfo = file;
    editPath->setText(file.absoluteFilePath());
    editSize->setText(vek::formatBytes(double(file.size())));
    editDate->setText(timeText(file));
    for (ThreadCalc* job : listJobs) {
        // A running job is still reading through its checkSum, so its file is left alone.
        // on_calc_all sets the file again before each start.
        if (!job->isRunning()) job->checkSum.set_file(file);
    }
    // The limit is configured in units of 1000000 bytes: a value of 50 lets files of up to
    // 50000000 bytes through, that size included.
    const quint64 limit = config.max_file_size_auto_calc_checksums * quint64(1000000);
    const bool autoCalc =
        config.flagPropAutoLoad && quint64(std::max<qint64>(file.size(), 0)) <= limit;
    vek::logDebugF("WinProperties::set_file, max_file_size_auto_calc_checksums:$",
                   config.max_file_size_auto_calc_checksums);
    vek::logDebugF("WinProperties::set_file, flagAutoCalc:$",
                   autoCalc ? QStringLiteral("true") : QStringLiteral("false"));
    if (autoCalc) on_calc_all();
}

bool WinProperties::isRunning() const {
    return timerProgress != nullptr && timerProgress->isActive();
}

// Only asks the jobs to stop and resets the display at once. The jobs may run on for a while,
// which is why on_calc_all checks isRunning on each of them before reusing it.
void WinProperties::cancel_run() {
    for (ThreadCalc* job : listJobs) {
        if (job->isRunning()) {
            job->flagRun.set(false);
            job->percent.set(0);
        }
    }
    timerProgress->stop();
    progressBar->setValue(0);
    progressBar->hide();
    spacerProgress->show();
}

// Works as a toggle: the first call starts the enabled jobs, and a call while the timer is active
// cancels them. With no algorithm enabled it does nothing.
void WinProperties::on_calc_all() {
    if (std::none_of(listJobs.begin(), listJobs.end(),
                     [](const ThreadCalc* job) { return job->flagEnabled.get(); }))
        return;
    if (timerProgress->isActive()) {
        // Pressed again while running: the jobs see the cleared run flags at their next block.
        cancel_run();
        return;
    }
    // Started before the jobs. Even if each enabled job is skipped below as still ending, the next
    // ticks find out when they are done and hide the bar again.
    timerProgress->start();
    vek::logDebugF("WinProperties::on_calc_all");
    spacerProgress->hide();
    progressBar->show();
    for (int i = 0; i < 3; ++i) {
        const std::shared_ptr<ThreadCalc>& job = jobs[i];
        if (!job->flagEnabled.get()) continue;
        if (job->isRunning()) {
            // A cancelled run still ending: it cannot be reset before it has.
            vek::logDebugF("WinProperties::on_calc_all, $ still ending",
                           job->checkSum.algo_as_string());
            continue;
        }
        editResults[i]->clear();
        job->checkSum.set_file(fileInfo);
        // The old sum is dropped and the run flag raised before the task starts; a flag left false
        // by an earlier cancel would end the new run early.
        job->checkSum.reset();
        job->flagRun.set(true);
        job->percent.set(0);
        // Passes the shared pointer, so the task holds its own share of the job and the job
        // survives the window if it must.
        ThreadCalc::start_shared(job);
    }
}

void WinProperties::on_timer_check_progress() {
    vek::logDebugF("WinProperties::on_timer_check_progress");
    // The bar follows the slowest job: with running jobs at 40 and 75 percent it shows 40.
    // Finished jobs are left out, so the value can jump up or down when one ends.
    int smallest = 100;
    bool running = false;
    for (ThreadCalc* job : listJobs) {
        if (!job->isRunning()) continue;
        vek::logDebugF("    WinProperties::on_timer_check_progress, percent:$", job->percent.get());
        smallest = std::min(smallest, job->percent.get());
        running = true;
    }
    if (running) {
        vek::logDebugF("WinProperties::on_timer_check_progress, percent:$", smallest);
        progressBar->setValue(smallest);
        return;
    }
    progressBar->setValue(0);
    progressBar->hide();
    timerProgress->stop();
    spacerProgress->show();
}

void WinProperties::on_copy_all() {
    vek::logDebugF("WinProperties::on_copy_all");
    // A new QFileInfo reads the file's data afresh, so size and time are current even if the file
    // changed after set_file. A file that has gone, or a folder, leaves the clipboard untouched.
    const QFileInfo file(fileInfo.absoluteFilePath());
    if (!file.exists() || !file.isFile()) return;
    QString text = file.absoluteFilePath() + QStringLiteral("\n");
    text += vek::formatBytes(double(file.size())) + QStringLiteral(" - ") +
            vek::format1000(file.size()) + QStringLiteral(" bytes\n");
    text += timeText(file) + QStringLiteral("\n");
    // While jobs run their sums are incomplete, so only the path, size and time are copied.
    if (!isRunning()) {
        // Names are padded on the left to the longest enabled one so that the colons line up: with
        // MD5 and SHA256 the width is 6 and MD5 gets three blanks in front.
        int width = 0;
        for (int i = 0; i < 3; ++i)
            if (listJobs[i]->flagEnabled.get())
                width = std::max(width, int(qstrlen(kAlgoNames[i])));
        for (int i = 0; i < 3; ++i) {
            if (!listJobs[i]->flagEnabled.get()) continue;
            text += QString::fromLatin1(kAlgoNames[i]).rightJustified(width, QLatin1Char(' ')) +
                    QStringLiteral(": ") + listJobs[i]->checkSum.toString(false) +
                    QStringLiteral("\n");
        }
    }
    vek::XClipboard::setText(text);
}

bool WinProperties::join_jobs(int ms) const {
    QElapsedTimer clock;
    clock.start();
    auto anyRunning = [this] {
        return std::any_of(listJobs.begin(), listJobs.end(),
                           [](const ThreadCalc* job) { return job->isRunning(); });
    };
    // The jobs are looked at before the clock, so a wait of 0 ms still returns true when none
    // runs.
    while (anyRunning()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(5);
    }
    return true;
}

void WinProperties::on_close() {
    vek::logDebugF("WinProperties::on_close");
    if (getNodeWin() == nullptr) VEK_NULL_FATAL("nodeWin == NULL");
    // The close listener may fire more than once; the jobs are stopped and the state saved only
    // the first time.
    if (flagClosed) return;
    flagClosed = true;
    // The timer is active here, so this call takes the cancelling branch: it stops the timer and
    // resets the bar.
    if (isRunning()) on_calc_all();
    // The jobs poll their run flags every block: a short, bounded wait. A job that still runs
    // keeps itself alive through its task and finds no window for its result.
    for (ThreadCalc* job : listJobs) job->flagRun.set(false);
    if (!join_jobs(2000)) vek::logWarningF("WinProperties::on_close, a checksum job still ends");
    saveStateToXml();
}

}  // namespace trovex

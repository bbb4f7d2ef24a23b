/*
 * Shows text in a list view, one model row per line or wrapped piece, and indexes large files on a
 * pool thread so that the view keeps reacting. A file up to backgroundLimit bytes opens at once; a
 * larger one comes from SharedLineIndex or starts with its first page while the rest is indexed.
 * The running job sits in build: loadFile and reset_model create it, finishBuild takes its result,
 * and cancelBuild ends it early and waits for the pool thread to let go. Mouse positions become
 * byte ranges (find::XRam) that selection, listeners and scrolling work with.
 */
#include "vek/plind/viewText/XTextView.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/SharedLineIndex.h"
#include "vek/XThreadPool.h"
#include "vek/XUTF8_Detector.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/helper/XClipboard.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtMath>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWaitCondition>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <climits>

namespace vek {
namespace viewText {

namespace {

// Marks hold signed 32-bit positions: anything beyond is left unmarked.
bool fitsMark(std::uint64_t pos) { return pos <= static_cast<std::uint64_t>(INT_MAX); }

// Starts from a copy of like, so its other fields survive. Both positions change together or not
// at all: if one end lies beyond INT_MAX, the mark keeps the start and end it came with.
find::XRam rangeMark(const find::XRam& like, std::uint64_t start, std::uint64_t end) {
    find::XRam m = like;
    if (fitsMark(start) && fitsMark(end)) {
        m.start = static_cast<qint32>(start);
        m.end = static_cast<qint32>(end);
    }
    return m;
}

// Turns a column of a QString into a byte offset in the UTF-8 text. For "aéb" and 2 characters the
// result is 3, one byte for "a" and two for "é".
int utf8Length(const QString& text, int chars) {
    if (chars <= 0) return 0;
    return XLineInfo::get_UTF8_Bytes_CountFromString(text, 0, static_cast<unsigned int>(chars));
}

}  // namespace

// One index build on the pool: a file being loaded, or a second index of the shown file at a
// new row width. The pool thread touches only the bytes, entries or reader in here, and only
// between taking the job (started) and setting finished.
struct XTextView::Build {
    enum Kind { Load, Rewrap };
    Kind kind = Load;
    QString path;
    // Total number of bytes to scan, used as the divisor of the progress percentage.
    std::uint64_t size = 0;
    unsigned int rowBytes = XTextView::ROW_BYTES_UNWRAPPED;
    bool detectWrap = false;
    // Layout the job was created for. finishBuild computes the row width from these copies and not
    // from the view, so that the width belongs to the index that was built.
    bool wrapped = false;
    unsigned int charsPerRow = 1;
    int charWidth = 0;
    SharedLineIndex::Key key;  // under which the finished index is offered to other views
    // Load: the file mapped with its first page indexed; the pool reads its bytes (held until
    // the job goes) into entries, which the model then takes.
    std::unique_ptr<XTextViewModel_File> model;
    // Keeps the reader alive while the pool thread reads through the raw pointer below. The hold
    // on its bytes is taken in loadFile and given back in the destructor.
    std::shared_ptr<XLineReaderDA> bytesOf;
    const char* bytes = nullptr;
    std::vector<XLineInfo> entries;
    // Filled by the scan together with entries and passed on with them to appendIndex.
    bool extended = false;
    // Load with its first page on screen: the model is the view's until the job ends, the
    // one shown before waits for Escape.
    XTextViewModel_File* shown = nullptr;
    // Not freed by the job itself: restorePrevious puts it back on screen, or finishBuild deletes
    // it once the load has succeeded.
    XTextViewModel* previous = nullptr;
    std::shared_ptr<XLineReaderDA> reader;  // Rewrap
    // Atomic because the scan polls it between chunks without taking the mutex.
    std::atomic<bool> cancel{false};
    // Last percentage handed to the GUI thread. It starts at -1 so that 0 already counts as a
    // change.
    std::atomic<int> percent{-1};
    // Guards the four flags below. Whoever takes it first decides whether the job runs or is
    // abandoned.
    QMutex mutex;
    QWaitCondition finishedChanged;
    bool started = false;
    bool abandoned = false;  // cancelled before a pool thread took it
    bool finished = false;
    bool ok = false;

    // Runs when the last shared_ptr goes, which can be in the pool thread or the GUI thread. A
    // re-wrap has no bytesOf and so no hold to give back.
    ~Build() {
        if (!bytesOf) return;
        bytesOf->releaseBytes();
        SharedLineIndex::releaseOnPool(std::move(bytesOf));
    }
};

QString XActiveMark::toString() const {
    if (!isValid()) return QStringLiteral("active-mark-not-valid");
    return QStringLiteral("layer:%1, index:%2").arg(layer).arg(index);
}

QString SearchParameter::toString() const {
    return QStringLiteral("sSearch:'") + sSearch + QStringLiteral("', Scope:") +
           find::XContentFilter::scope_to_string(scope);
}

XTextView::XTextView() {
    renderer.setListView(this);
    selectionColor = KernelGUI::isVekStyleDark() ? QColor(142, 0, 0) : QColor(Qt::cyan);
    setFocusPolicy(Qt::WheelFocus);

    // Single shot and started again by each resize, so dragging a window edge leads to one re-wrap
    // 150 ms after the last change instead of one per step.
    rewrapTimer = new QTimer(this);
    rewrapTimer->setSingleShot(true);
    connect(rewrapTimer, &QTimer::timeout, this, [this]() { reset_model(); });
    listenerResized += [this]() {
        if (hasPendingMark) scrollToMark(pendingMark);
        // Unwrapped rows do not depend on the width, so a resize leaves their index as it is.
        if (!wrap) return;
        // A large file is re-wrapped on the pool once the size settles.
        if (isLargeFileModel(getTextViewModel()))
            rewrapTimer->start(150);
        else
            reset_model();
    };
    // Escape is consumed just while a job runs. At other times the key stays free for whoever else
    // listens.
    listenerKeyPress += [this](const XVekKeyEvent& e) {
        if (build && e.isKeyEscape()) {
            cancelBuild(true);
            e.setConsumed(true);
        }
    };
    listenerMouseMove += [this](const XMouseEvent& e) { on_roll_over(e); };
    listenerMouseInside += [this](bool inside) {
        if (!inside) onMouseEnter(false);
    };
    listenerScrolled += [this]() { on_update_mark_viewport(); };
    // Remembers whether the press was a plain left click, so that releasing another button, or one
    // pressed with a meta key, does not touch the selection.
    listenerMousePress += [this](const XMouseEvent& e) {
        pressed = false;
        if (e.isLeftButton(true) && !e.isAnyMetaKey()) {
            pressed = true;
            on_mouse_press(e);
        }
    };
    listenerMouseDrag += [this](const XMouseEvent& e) {
        if (e.isLeftButton(false) && !e.isAnyMetaKey()) on_mouse_drag(e);
    };
    listenerMouseRelease += [this](const XMouseEvent& e) {
        if (pressed && !e.isAnyMetaKey()) on_mouse_release(e);
        pressed = false;
    };
    // wheelEvent sets the flag around the base class call, so the font changes with Ctrl held and
    // plain scrolling does not zoom.
    listenerWheel += [this](bool away) {
        if (wheelWithControl) zoom(away);
    };
}

// The job is ended first, since the pool thread may still be reading and a first page may be on
// screen. A model that is not ownModel was handed in from outside and is not deleted here.
XTextView::~XTextView() {
    cancelBuild(false);
    // Read after cancelBuild, which can put the model from before an unfinished load back into the
    // view.
    QAbstractItemModel* current = model();
    setItemDelegate(nullptr);
    if (current != nullptr && current == ownModel) {
        XStringListView::setModel(nullptr);
        delete ownModel;
    }
}

// Deletes the model shown so far and makes the view the owner of the new one, which the destructor
// will then delete.
void XTextView::installOwnModel(XTextViewModel* textModel) {
    setModelTextView(textModel, true);
    ownModel = textModel;
}

// For a large file, true can mean just that loading has begun: the previous model is still shown
// on return. listenerLoaded fires when the whole index is in, while a listenerLoadProgress value
// of -1 reports a failed or cancelled job.
bool XTextView::loadFile(const QString& path, bool detectWrap) {
    if (path.isEmpty()) {
        logErrorF("XTextView::loadFile, sFile.isEmpty()");
        return false;
    }
    if (!fileExists(path)) {
        logErrorF("XTextView::loadFile, '$' does not exist", path);
        return false;
    }
    // A newer load replaces a running build.
    cancelBuild(true);
    // The clamp keeps a negative size from becoming a huge unsigned one.
    const auto size = static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(path).size(), 0));
    // The limit itself still counts as small, which matches the "greater than" test in
    // isLargeFileModel.
    if (size <= backgroundLimit) {
        XTextViewModel_File* fileModel = XTextViewModel_File::openFile(path);
        if (fileModel == nullptr) {
            logErrorF("XTextView::loadFile, problems with '$'", path);
            return false;
        }
        finishLoad(fileModel, detectWrap);
        return true;
    }
    // Looked up at the unwrapped width because a load is indexed that way first. If wrapping is
    // wanted, afterLoad asks for a second index at the row width of the view.
    const SharedLineIndex::Key key = SharedLineIndex::keyOf(path, ROW_BYTES_UNWRAPPED);
    if (std::shared_ptr<XLineReaderDA> shared = SharedLineIndex::find(key)) {
        auto* fileModel = new XTextViewModel_File();
        fileModel->replaceReader(std::move(shared));
        finishLoad(fileModel, detectWrap);
        return true;
    }
    auto fileModel = std::make_unique<XTextViewModel_File>();
    if (!fileModel->openMapped(path) ||
        !fileModel->lineReaderDA().indexHead(ROW_BYTES_UNWRAPPED, FIRST_PAGE_BYTES)) {
        logErrorF("onFileLoad, problems with '$'", path);
        logErrorF("XTextView::loadFile, problems with '$'", path);
        return false;
    }
    auto job = std::make_shared<Build>();
    job->kind = Build::Load;
    job->path = path;
    job->key = key;
    job->detectWrap = detectWrap;
    job->bytesOf = fileModel->sharedReader();
    // The hold comes before the pointer is fetched, so that the address given to the pool thread
    // stays usable until the job is destroyed.
    job->bytesOf->holdBytes();
    job->bytes = job->bytesOf->indexedBytes();
    job->size = job->bytesOf->getMemorySize();
    job->model = std::move(fileModel);
    // Loading from now on; the pool starts once the first page is up, so the indexer's
    // threads do not compete with its first paint.
    build = job;
    // Up to startBuild no pool thread knows the job. A cancel in this gap finds started unset,
    // marks the job abandoned and returns without waiting.
    buildPercent = 0;
    // Once the events run: the call itself leaves the previous model on screen.
    QTimer::singleShot(0, this, [this, job]() { showFirstPage(job); });
    return true;
}

// Runs from the event loop, so the job may have been cancelled or replaced since loadFile queued
// it. In that case nothing is shown.
void XTextView::showFirstPage(const std::shared_ptr<Build>& job) {
    if (build != job || !job->model) return;
    job->previous = getTextViewModel();
    // From here the view shows the model and the job keeps a plain pointer. ownModel still names
    // the previous one, so restorePrevious or finishBuild must settle who is deleted.
    job->shown = job->model.release();
    // Passing false keeps the previous model alive, as a cancel has to bring it back.
    installModel(job->shown, false);
    scrollToRow(0);
    listenerFirstPage.fire(this);
    // A listener of the first page may itself cancel or load another file, hence the second look
    // at build before the pool gets the job.
    if (build == job) startBuild(job);
}

// Undoes showFirstPage. The view is moved to the old model before the first-page model is deleted,
// so it does not point at freed memory. A job that put no model on screen, such as a re-wrap, is
// left alone.
void XTextView::restorePrevious(Build& job) {
    if (job.shown == nullptr) return;
    XTextViewModel_File* shown = job.shown;
    job.shown = nullptr;
    installModel(job.previous, false);
    delete shown;
}

void XTextView::finishLoad(XTextViewModel_File* fileModel, bool detectWrap) {
    installOwnModel(fileModel);
    afterLoad(fileModel, detectWrap, true);
}

// Settles wrapping, scrolls home if asked and reports the file as loaded. For a large file
// reset_model may just start a re-wrap on the pool, so listenerLoaded can fire while unwrapped
// rows are still shown.
void XTextView::afterLoad(XTextViewModel_File* fileModel, bool detectWrap, bool scrollHome) {
    // With wrapping already on, a reset is due even if detection changes nothing, because the rows
    // were not built for the width of this viewport.
    bool rewrap = wrap;
    if (detectWrap) {
        // Detection overrules the current setting in both directions: text of the three-byte type
        // turns wrapping on, other text turns it off.
        const bool threeBytes = fileModel->detect_UTF8(1024).is3BytesType();
        if (threeBytes != wrap) {
            wrap = threeBytes;
            rewrap = true;
        }
    }
    // Once: a second call would replace the re-wrap the first started.
    if (rewrap) reset_model();
    // An empty file has no row to scroll to (scrollToRow would log an error).
    if (scrollHome && fileModel->rowCount() > 0) scrollToRow(0);
    listenerLoaded.fire(this);
}

// A model without a path is not treated as large whatever its size, since the re-wrap on the pool
// opens the file again by its path.
bool XTextView::isLargeFileModel(const XTextViewModel* textModel) const {
    const auto* fileModel = qobject_cast<const XTextViewModel_File*>(textModel);
    return fileModel != nullptr && !fileModel->filePath().isEmpty() &&
           fileModel->memSize() > backgroundLimit;
}

void XTextView::startBuild(const std::shared_ptr<Build>& job) {
    build = job;
    buildPercent = 0;
    viewport()->update();
    // The pool thread just carries this pointer along. It is tested in the GUI thread, so the view
    // cannot vanish between the test and the use.
    QPointer<XTextView> guard(this);
    XThreadPool::start_function_global([job, guard]() {
        {
            // Taking the job and abandoning it exclude each other. Either started is set first and
            // cancelBuild waits for the end, or abandoned is set first and this thread leaves
            // without touching the bytes.
            QMutexLocker lock(&job->mutex);
            if (job->abandoned) return;
            job->started = true;
        }
        // Called by the scan with the number of bytes done so far. Returning false makes the scan
        // stop.
        const XLineReaderDA::ProgressHook hook = [job, guard](std::uint64_t done) {
            // With 512 of 2048 bytes done this gives 25. An empty file counts as complete, which
            // avoids a division by zero, and the cap holds if more is reported than the stored
            // size.
            const int percent =
                job->size == 0
                    ? 100
                    : static_cast<int>(std::min<std::uint64_t>(100, done * 100 / job->size));
            // exchange returns the old value, so the GUI thread gets an event when the whole
            // number changes and not for each chunk.
            if (job->percent.exchange(percent) != percent) {
                XTools::run_in_gui_thread(
                    [guard, job, percent]() {
                        // An update can arrive after its job was cancelled or replaced. Comparing
                        // with build keeps it from showing up as progress of another job.
                        if (guard != nullptr && guard->build == job) {
                            guard->buildPercent = percent;
                            guard->listenerLoadProgress.fire(percent);
                            guard->viewport()->update();
                        }
                    },
                    0);
            }
            return !job->cancel.load();
        };
        bool ok = false;
        if (job->kind == Build::Load) {
            // The rows go into the job and not into the model, which the GUI thread may be
            // painting from at this moment.
            ok = XLineReaderDA::indexBytes(job->bytes, job->size, job->rowBytes, 0, hook,
                                           job->entries,
                                           job->extended) == XLineReaderDA::Scanned::Done;
        } else {
            // A separate reader is built next to the one on screen, so the view keeps its present
            // rows until finishBuild swaps them.
            job->reader = std::make_shared<XLineReaderDA>();
            ok = job->reader->openFile(job->path, job->rowBytes, true, hook);
            // Read once here rather than by the GUI thread when the rows come in.
            if (ok && !job->wrapped) job->reader->longestLine();
        }
        {
            // The result is stored under the same lock that sets finished. Once the lock is
            // released, a waiting cancelBuild may go on and clear up the job.
            QMutexLocker lock(&job->mutex);
            job->ok = ok;
            job->finished = true;
            job->finishedChanged.wakeAll();
        }
        // Posted for a cancelled scan as well. finishBuild then sees that the job is no longer the
        // current one and drops the result.
        XTools::run_in_gui_thread(
            [guard, job]() {
                if (guard != nullptr) {
                    guard->finishBuild(job);
                } else {
                    job->model.reset();
                    SharedLineIndex::releaseOnPool(std::move(job->reader));
                }
            },
            0);
    });
}

// On return the pool thread no longer works on the job, so callers may replace or delete models.
// The destructor and a re-wrap that replaces another pass false, which spares the listeners a -1.
void XTextView::cancelBuild(bool notify) {
    if (!build) return;
    // The job leaves build before anything else happens, so that callbacks already queued for it
    // no longer match.
    const std::shared_ptr<Build> job = std::move(build);
    build.reset();
    // Set before the wait below, otherwise the scan would run to its end while the GUI thread is
    // blocked.
    job->cancel = true;
    {
        QMutexLocker lock(&job->mutex);
        // A job that was not taken yet must not be waited for: it may not even be queued, and then
        // finished would not be set.
        if (!job->started) {
            job->abandoned = true;
        } else {
            // The pool thread checks the flag between chunks of the scan.
            while (!job->finished) job->finishedChanged.wait(&job->mutex);
        }
    }
    restorePrevious(*job);
    job->model.reset();
    SharedLineIndex::releaseOnPool(std::move(job->reader));
    logWarningF("XTextView, indexing '$' cancelled", job->path);
    if (notify) {
        listenerLoadProgress.fire(-1);
        viewport()->update();
    }
}

void XTextView::cancelLoading() { cancelBuild(true); }

// Last step of a job, in the GUI thread. A load adds its rows to the model and settles who owns
// it; a re-wrap exchanges the reader of the model on screen.
void XTextView::finishBuild(const std::shared_ptr<Build>& job) {
    if (build != job) {
        // Cancelled meanwhile: the result is dropped.
        job->model.reset();
        SharedLineIndex::releaseOnPool(std::move(job->reader));
        return;
    }
    // Cleared before the result is used. With a load still in build, the reset_model call in
    // afterLoad would return early and the file would stay unwrapped.
    build.reset();
    viewport()->update();
    // For a re-wrap both pointers are null, so the check of the mapped bytes below does not apply
    // to it.
    XTextViewModel_File* loaded = job->shown != nullptr ? job->shown : job->model.get();
    // A file that shrank under the first page dropped its bytes.
    if (job->ok && loaded != nullptr && loaded->lineReaderDA().indexedBytes() == nullptr)
        job->ok = false;
    if (!job->ok) {
        logErrorF("XTextView, indexing '$' failed", job->path);
        restorePrevious(*job);
        job->model.reset();
        SharedLineIndex::releaseOnPool(std::move(job->reader));
        listenerLoadProgress.fire(-1);
        return;
    }
    // The last posted value may have been lower, 97 for example. Listeners that wait for 100 get
    // it here, and not a second time if it was already sent.
    if (buildPercent != 100) listenerLoadProgress.fire(100);
    if (job->kind == Build::Load) {
        loaded->appendIndex(std::move(job->entries), job->rowBytes, job->extended);
        // Offered after the remaining rows were added, so another view cannot pick up an index
        // that covers just the first page. It also comes before afterLoad, which may start
        // replacing this reader with a wrapped one.
        SharedLineIndex::add(job->key, loaded->sharedReader());
        if (job->shown == nullptr) {
            finishLoad(job->model.release(), job->detectWrap);
            return;
        }
        // The first page is on screen: the rows below came in, the scroll position stays.
        job->shown = nullptr;
        // The load has succeeded, so there is nothing left to go back to. The earlier model is
        // deleted here, and ownModel is cleared first if it pointed to it.
        XTextViewModel* before = job->previous;
        if (before != nullptr && before == ownModel) ownModel = nullptr;
        delete before;
        ownModel = loaded;
        afterLoad(loaded, job->detectWrap, false);
        return;
    }
    // The index fits just the file it was built from. If the view shows another model or path by
    // now, the reader is released unused.
    auto* fileModel = qobject_cast<XTextViewModel_File*>(getTextViewModel());
    if (fileModel == nullptr || fileModel->filePath() != job->path) {
        SharedLineIndex::releaseOnPool(std::move(job->reader));
        return;
    }
    SharedLineIndex::add(job->key, job->reader);
    // The number of rows changes with the reader, so the exchange happens between the begin and
    // the end of a model reset.
    fileModel->begin_Reset_Model();
    fileModel->replaceReader(std::move(job->reader));
    // A wrapped row is taken to be charsPerRow characters wide, an unwrapped text as wide as its
    // longest line. With 80 characters of 9 pixels the width is 720.
    const unsigned int longest = job->wrapped ? job->charsPerRow : fileModel->longestLine();
    fileModel->setLongestLine(longest * static_cast<unsigned int>(std::max(job->charWidth, 0)));
    // Remembered so that reset_model can tell whether an index it finds again is already shown at
    // this character width.
    shownCharWidth = job->charWidth;
    fileModel->end_Reset_Model();
    listenerReset.fire(this);
}

void XTextView::paintEvent(QPaintEvent* event) {
    XStringListView::paintEvent(event);
    // Painted on screen: the size is final, the scroll position is the user's from now on.
    if (isVisible()) hasPendingMark = false;
    if (!build) return;
    // The previous text stays; a line on top tells what runs.
    QPainter painter(viewport());
    const QFontMetrics fm(font());
    const QRect band(0, 0, viewport()->width(), fm.height() + 6);
    painter.fillRect(band, QColor(255, 244, 190));
    painter.setPen(Qt::black);
    const QString what =
        build->kind == Build::Load ? QStringLiteral("Indexing") : QStringLiteral("Wrapping");
    painter.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("%1 %2: %3 % - Esc cancels")
                         .arg(what, QFileInfo(build->path).fileName())
                         .arg(buildPercent));
}

// Puts a generated model in place of the file instead of none, so getTextViewModel still has
// something to return.
void XTextView::close_file() {
    logDebugF("XTextView::close_file");
    cancelBuild(true);
    installOwnModel(new XTextViewModel_Generated());
}

// The view owns the new model in either case. With deleteOld false the previous model is kept, and
// as ownModel no longer names it, the caller has to delete it.
void XTextView::setText(const QString& text, bool deleteOld) {
    XTextViewModel_File* textModel = XTextViewModel_File::fromString(text);
    setModelTextView(textModel, deleteOld);
    ownModel = textModel;
    if (textModel->rowCount() > 0) scrollToRow(0);
}

void XTextView::set_string(const QString& text) { setText(text, true); }

// Returns at most TEXT_LIMIT bytes of the text and logs when it had to cut, so a huge file is not
// copied whole into one string.
QString XTextView::get_string() {
    XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) return QString();
    std::uint64_t limit = textModel->memSize();
    if (limit > TEXT_LIMIT) {
        logErrorF("XTextView::get_string, text truncated to $ bytes", TEXT_LIMIT);
        limit = TEXT_LIMIT;
    }
    return textModel->get_text(limit);
}

// Cancelling comes first because a load may have its first page on screen. The earlier model is
// then back in place, and deleteOld applies to that one.
void XTextView::setModelTextView(XTextViewModel* textModel, bool deleteOld) {
    cancelBuild(true);
    installModel(textModel, deleteOld);
}

// Swaps the model without touching a running job, which lets showFirstPage and restorePrevious use
// it in the middle of a load.
void XTextView::installModel(XTextViewModel* textModel, bool deleteOld) {
    // A mark still waiting for its scroll holds positions in the old text, as does the selection
    // under category 70 below. Neither has a meaning in the new model.
    hasPendingMark = false;
    renderer.setStringListModel(textModel);
    if (find::XRam* m = renderer.layerSelection.mark_by_category(70)) m->setInvalid();
    // Compared while model() still returns the old one. Otherwise ownModel would be left pointing
    // at a model that the next call deletes.
    if (deleteOld && model() == ownModel) ownModel = nullptr;
    setModelStringList(textModel, deleteOld);
    setItemDelegate(&renderer);
}

XTextViewModel* XTextView::getTextViewModel() { return qobject_cast<XTextViewModel*>(model()); }

const XTextViewModel* XTextView::getTextViewModel() const {
    return qobject_cast<const XTextViewModel*>(model());
}

// Works out how many characters and bytes fit in a row for the current font and viewport, then
// indexes the text for it. Small models are done at once; for a large file a shared index is used
// if there is one, and if not a job is started and finishBuild completes the work.
void XTextView::reset_model() {
    XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) {
        logErrorF("XTextView::reset_model");
        return;
    }
    const XUTF8_Detector stats = textModel->detect_UTF8(1024);
    const bool threeBytes = stats.is3BytesType();
    // A row of n characters in the fixed-pitch font is n advances wide, fractions included:
    // wrapped by the tight box of a narrower glyph it ran past the right edge. (The ink of a
    // "W" can reach a little past its advance: no reason to wrap a character earlier.)
    const QFontMetricsF fm(font());
    const QString probe = threeBytes ? QStringLiteral("楚") : QStringLiteral("W");
    const qreal advance =
        threeBytes ? std::max(fm.tightBoundingRect(probe).width() + 1, fm.horizontalAdvance(probe))
                   : fm.horizontalAdvance(probe);
    // Rounded up to whole pixels, so that the row width computed from it does not come out too
    // small: an advance of 8.4 counts as 9.
    const int charWidth = qCeil(advance);
    renderer.setChinese(threeBytes);
    const int viewportWidth = viewport()->width();
    // A font without the glyph or a viewport narrower than one character: one character.
    const bool degenerate = advance <= 0 || viewportWidth < advance;
    // The fraction is cut off, since a character that fits in part would run past the edge. A
    // viewport of 800 pixels and an advance of 8.4 give 95 characters.
    const int charsPerRow = degenerate ? 1 : static_cast<int>(viewportWidth / advance);
    // Converts characters into bytes, the unit rows are cut by. A factor of 3 and 40 characters
    // give rows of 120 bytes, while a factor of 1 and one character give 1, which is raised to 4.
    const int factor = stats.get_factor_for_gui();
    // At least one whole UTF-8 sequence per row.
    const unsigned int rowBytes =
        std::max(4u, static_cast<unsigned int>(factor) * static_cast<unsigned int>(charsPerRow));

    if (isLargeFileModel(textModel)) {
        // A load in progress wraps its model when it is done; a running re-wrap is replaced.
        if (build && build->kind == Build::Load) return;
        // Silent, as the work goes on at the new width. Without this the older job could finish
        // later and bring in rows of the wrong width.
        cancelBuild(false);
        auto* fileModel = static_cast<XTextViewModel_File*>(textModel);
        const unsigned int bytesPerRow = wrap ? rowBytes : ROW_BYTES_UNWRAPPED;
        const SharedLineIndex::Key key = SharedLineIndex::keyOf(fileModel->filePath(), bytesPerRow);
        // Another view of the unchanged file has it at this width already.
        if (std::shared_ptr<XLineReaderDA> shared = SharedLineIndex::find(key)) {
            // The view may get back the very reader it shows, for instance when the window returns
            // to its former size. The rows are the same then, and the model needs no reset.
            const bool same = shared == fileModel->sharedReader();
            if (!same) fileModel->begin_Reset_Model();
            fileModel->replaceReader(std::move(shared));
            const unsigned int longest =
                wrap ? static_cast<unsigned int>(charsPerRow) : fileModel->longestLine();
            fileModel->setLongestLine(longest * static_cast<unsigned int>(std::max(charWidth, 0)));
            // The index it already shows, in the same font: nothing changed, no reset to report.
            if (same && charWidth == shownCharWidth) return;
            shownCharWidth = charWidth;
            if (!same) fileModel->end_Reset_Model();
            listenerReset.fire(this);
            return;
        }
        auto job = std::make_shared<Build>();
        job->kind = Build::Rewrap;
        job->key = key;
        job->path = fileModel->filePath();
        job->size = textModel->memSize();
        // The job takes copies of the layout, because font, width and wrap setting of the view can
        // change before the index is ready.
        job->rowBytes = bytesPerRow;
        job->wrapped = wrap;
        job->charsPerRow = static_cast<unsigned int>(charsPerRow);
        job->charWidth = charWidth;
        startBuild(job);
        return;
    }
    textModel->begin_Reset_Model();
    const bool ok = textModel->reset(wrap ? rowBytes : ROW_BYTES_UNWRAPPED);
    if (ok) {
        const unsigned int longest =
            wrap ? static_cast<unsigned int>(charsPerRow) : textModel->longestLine();
        textModel->setLongestLine(longest * static_cast<unsigned int>(std::max(charWidth, 0)));
        textModel->end_Reset_Model();
        listenerReset.fire(this);
    } else {
        logErrorF("XTextView::reset_model, problems with reopen");
        // The reset must be closed after a failure too, or attached views would go on waiting for
        // its end. listenerReset stays quiet in this case.
        textModel->end_Reset_Model();
    }
}

void XTextView::setWrap(bool on) {
    // Indexing a text again is costly, so a call that changes nothing ends here.
    if (on == wrap) return;
    wrap = on;
    reset_model();
}

void XTextView::setFont(const QFont& f) {
    QListView::setFont(f);
    setBackground(KernelGUI::isVekStyleDark() ? QColor("#232629") : QColor(Qt::white));
    listenerFontChanged.fire();
}

// A row out of range is logged and ignored, not moved to the nearest valid one. Callers check for
// an empty model first.
void XTextView::scrollToRow(int row) {
    const XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) return;
    if (row < 0 || row >= textModel->rowCount()) {
        logErrorF("XTextView::scrollToRow, row:$, model size:$", row, textModel->rowCount());
        return;
    }
    const QModelIndex index = textModel->index(row, 0);
    if (!index.isValid()) {
        logErrorF("XTextView::scrollToRow, row:$ - model index not valid", row);
        return;
    }
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void XTextView::scrollToRam(const find::XRam& mark) {
    // A view that is not on screen yet has no final width: the scroll is done again when it
    // gets one, up to its first paint on screen.
    pendingMark = mark;
    hasPendingMark = true;
    scrollToMark(mark);
}

// Scrolls in two steps: first down to the row and its surroundings, then sideways until the marked
// characters show. A negative start gives row -1 and ends with a log entry.
void XTextView::scrollToMark(const find::XRam& mark) {
    XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) {
        logDebugF("XTextView::scrollToRam, model == nullptr");
        return;
    }
    const int row =
        mark.start < 0 ? -1 : textModel->logicalRow(static_cast<unsigned int>(mark.start));
    if (row < 0) {
        logErrorF("XTextView::scrollToRam, row < 0 !");
        return;
    }
    scrollToRow(row);
    showContextOf(row);
    // Byte position where the string of this row begins. The columns of the mark are counted from
    // here.
    const XLineInfo info =
        textModel->textEntry(textModel->lineInfoFromRamPos(static_cast<unsigned int>(mark.start)));
    const QString text = textModel->stringAtRow(row);
    const qint64 P = static_cast<qint64>(info.posMemory);
    QScrollBar* bar = horizontalScrollBar();
    if (bar == nullptr)
        nullPointerHandling("plind/src/components/viewText/XTextView", 876, "scrollBar == NULL");
    // The mark begins before the text of this row, so there is no column to scroll to.
    if (mark.start < P) return;
    // Turns a byte offset into a column and keeps it inside the row. In "aéb", 4 bytes long,
    // offset 3 gives column 2 and offset 9 gives 3, so a mark that runs on into later rows ends at
    // the end of this one.
    const auto chars = [&text](qint64 bytes) {
        if (bytes > XLineInfo::countBytes(text)) return text.size();
        const int n =
            XLineInfo::get_UTF8_Chars_CountFromBytes(text, static_cast<unsigned int>(bytes));
        return n < 0 ? 0 : n;
    };
    const int c0 = chars(mark.start - P);
    const int c1 = chars(std::max<qint64>(mark.end - P, 0));
    const QFontMetrics fm(font());
    const int l = XLinesMetric::advance(text, font(), c0);
    const int r = XLinesMetric::advance(text, font(), c1);
    const int viewportWidth = viewport()->width();
    // The hit stays clear of the right edge, where the line-count badge sits: a hit that
    // does not show whole with the line's start goes a third into the view.
    const int margin = std::min(viewportWidth / 4, 6 * fm.horizontalAdvance(QLatin1Char('W')));
    // Brings the scroll bar up to date with the new rows first, as setValue limits the value to
    // the range the bar has at that moment.
    updateGeometries();
    // In a viewport of 900 pixels with a margin of 60, a hit that ends at 700 is shown from the
    // line's start. One that begins at 1500 and ends beyond 840 sets the bar to 1200.
    bar->setValue(r <= viewportWidth - margin ? 0 : std::max(0, l - viewportWidth / 3));
}

void XTextView::showContextOf(int row) {
    const XTextViewModel* textModel = getTextViewModel();
    const QRect rect = visualRect(textModel->index(row, 0));
    const int height = viewport()->height();
    // Without a laid-out row or a visible area there is nothing to measure, and the division below
    // needs a row height above zero.
    if (rect.height() <= 0 || height <= 0) return;
    // A hit on the view's first or last line shows nothing of what comes before or after
    // it: such a row goes a third down the view, with more of the text below than above.
    const int rowsShown = height / rect.height();
    // Wants up to three rows on either side, fewer in a low view: 30 visible rows ask for 3, 4
    // rows for 1, and 2 rows for none.
    const int context = std::min(3, std::max(0, (rowsShown - 1) / 2));
    if (rect.top() >= context * rect.height() && rect.bottom() < height - context * rect.height())
        return;
    // With 30 visible rows, row 100 makes row 90 the first one on screen. Near the start of the
    // text the result is held at row 0.
    const int top = std::max(0, row - rowsShown / 3);
    scrollTo(textModel->index(top, 0), QAbstractItemView::PositionAtTop);
}

// Looks up the rows at two points just inside the top and bottom edge. If there is no row at one
// of them, as when the text ends above the bottom, the mark stays as it was passed in.
void XTextView::calc_mark_viewport(const XTextViewModel* textModel, find::XRam& mark) const {
    if (textModel == nullptr) return;
    const QRect area = viewport()->rect();
    const int top = rowAt(QPoint(area.left() + 5, area.top() + 5));
    const int bottom = rowAt(QPoint(area.left() + 5, area.height() - 5));
    if (top < 0 || bottom < 0) return;
    const XLineInfo& first = textModel->lineInfoAt(static_cast<unsigned int>(top));
    const XLineInfo& last = textModel->lineInfoAt(static_cast<unsigned int>(bottom));
    mark = rangeMark(mark, first.posMemory, last.posMemory + last.len);
}

void XTextView::on_update_mark_viewport() {
    const XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) return;
    find::XRam mark;
    calc_mark_viewport(textModel, mark);
    // Also fires when the range could not be determined; listeners then get a mark in its initial
    // state.
    listenerViewport.fire(mark);
}

// Returns the byte position of the character under the mouse, or -1 if there is none or it does
// not fit a mark. If row text begins at byte 100 and reads "aéb", pointing at "b" gives 103. It
// also updates the row under the mouse and sends that row's text to listenerRowText, even when no
// character is hit.
int XTextView::ram_pos_from_mouse(const XMouseEvent& e, QChar& ch) {
    XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) return -1;
    const int row = rowAt(e.pos());
    if (row < 0) return -1;
    renderer.rowMouseOver = row;
    // The row may be scrolled sideways, so the mouse x is first turned into a position within the
    // full width of the text.
    const int x = translate_With_Scrollbars(e.pos().x());
    const std::uint64_t rowStart =
        textModel->textEntry(textModel->lineInfoAt(static_cast<unsigned int>(row))).posMemory;
    const QString text = textModel->stringAtRow(row);
    listenerRowText.fire(text);
    const int i = XLinesMetric::indexFromString(text, font(), x);
    if (i < 0 || i >= text.size()) return -1;
    const int b = utf8Length(text, i);
    ch = text[i];
    if (b < 0 || XLineInfo::countBytes(ch) < 1) return -1;
    const std::uint64_t pos = rowStart + static_cast<std::uint64_t>(b);
    return fitsMark(pos) ? static_cast<int>(pos) : -1;
}

const XLineInfo& XTextView::lineInfoFromRamPos(unsigned int pos) const {
    // The function returns a reference, so the answer without a model needs an object that
    // outlives the call.
    static const XLineInfo empty;
    const XTextViewModel* textModel = getTextViewModel();
    return textModel != nullptr ? textModel->lineInfoFromRamPos(pos) : empty;
}

int XTextView::count_lines() const {
    const XTextViewModel* textModel = getTextViewModel();
    return textModel != nullptr ? textModel->rowCount() : 0;
}

int XTextView::count_real_lines() const {
    const XTextViewModel* textModel = getTextViewModel();
    return textModel != nullptr ? textModel->countRealLines() : 0;
}

QString XTextView::getText(unsigned int limit) {
    XTextViewModel* textModel = getTextViewModel();
    return textModel != nullptr ? textModel->get_text(limit) : QString();
}

// Selections are stored under categories from 70 upwards, so n = 0 reads the one that set_args
// sets up and n = 1 reads category 71. An unknown or invalid selection gives an empty string.
QString XTextView::getSelectedText(unsigned int n) {
    XTextViewModel* textModel = getTextViewModel();
    const find::XRam* m = renderer.layerSelection.mark_by_category(70 + static_cast<qint32>(n));
    if (textModel == nullptr || m == nullptr || !m->isValid()) return QString();
    return textModel->midString(static_cast<unsigned int>(m->start),
                                static_cast<unsigned int>(m->end));
}

bool XTextView::hasSelectedText(unsigned int n) const {
    const find::XRam* m = renderer.layerSelection.mark_by_category(70 + static_cast<qint32>(n));
    return m != nullptr && m->isValid();
}

QString XTextView::textFromMarkRam(const find::XRam& mark) {
    XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr || !mark.isValid()) return QString();
    return textModel->midString(static_cast<unsigned int>(mark.start),
                                static_cast<unsigned int>(mark.end));
}

// Hands selection over to the marks of this class and turns off the one built into the list view.
// Category 0 removes the marks and ignores later selections. The handlers are assigned and not
// added, so a repeated call replaces the earlier ones.
void XTextView::set_standard_selection_behaviour(int category) {
    setSelectionMode(QAbstractItemView::NoSelection);
    if (category == 0) {
        renderer.layerSelection.clear();
    } else if (!renderer.layerSelection.contains_mark(category)) {
        find::XRam m;
        m.category = category;
        renderer.layerSelection.add_mark(m);
        renderer.layerSelection.adapt_layers_order();
    }
    listenerSelection = [this, category](const find::XRam& r) {
        if (category == 0) return;
        // Looked up at each selection and not stored in the lambda, because the layers can be
        // cleared or rebuilt in between.
        find::XRam* m = renderer.layerSelection.mark_by_category(category);
        if (m == nullptr) {
            logDebugF("XTextView::set_standard_selection_behaviour, markRam ?");
            return;
        }
        m->set_mark_contents(r);
        m->color = selectionColor.rgba();
        re_paint();
    };
    listenerContextMenu = [this]() { on_standard_context_menu(); };
}

void XTextView::set_selection_1_to_invalid() {
    if (find::XRam* m = renderer.layerSelection.mark_by_category(70)) m->setInvalid();
}

// Sets up a view in one call and returns it, so the call can be part of an expression. A fontSize
// of 0 leaves the font as it is.
XTextView* XTextView::set_args(const QString& text, XGrowable growable, unsigned int fontSize,
                               bool standardSelection) {
    setText(text, true);
    if (growable == GROWABLE) setGrowablePolicy(this);
    if (fontSize != 0) setFont(XTools::getMonoFont(static_cast<int>(fontSize)));
    if (standardSelection) set_standard_selection_behaviour(70);
    return this;
}

void XTextView::showInfo(unsigned int indent) const {
    logDebugF(indent, "XTextView");
    renderer.showInfo(indent + 4);
}

int XTextView::sizeHintForRow(int row) const {
    if (isLogDebugOn()) {
        logDebugF("XTextView::sizeHintForRow, row:$", row);
        logDebugF(" XTextView::sizeHintForRow, row:$", row);
        logDebugF("  XTextView::sizeHintForRow, row:$", row);
        logDebugF("   XTextView::sizeHintForRow, row:$", row);
    }
    return XStringListView::sizeHintForRow(row);
}

// The flag is up just while the base class handles this event, which is when the wheel listener
// reads it. Ctrl counts if either the keyboard state or the event itself reports it.
void XTextView::wheelEvent(QWheelEvent* event) {
    wheelWithControl =
        XTools::is_modifier_control() || event->modifiers().testFlag(Qt::ControlModifier);
    XStringListView::wheelEvent(event);
    wheelWithControl = false;
}

// Changes the font by one step between 5 and 48. At either end the request is logged and the font
// stays.
void XTextView::zoom(bool larger) {
    const int size = XTools::fontSize(this, 12);
    if (larger) {
        if (size < 48)
            setFont(XTools::getMonoFont(size + 1));
        else
            logDebugF("XTextView::XTextView, font size:$, cannot be bigger", size);
    } else {
        if (size > 5)
            setFont(XTools::getMonoFont(size - 1));
        else
            logDebugF("XTextView::XTextView, font size:$, cannot be smaller", size);
    }
}

// Collects the byte ranges of the line, paragraph, character, word and sentence under the mouse
// and sends them in one go. Parts that cannot be found keep their initial state, so beyond the end
// of a row just line and paragraph are filled in.
void XTextView::on_roll_over(const XMouseEvent& e) {
    XTextViewModel* textModel = getTextViewModel();
    if (textModel == nullptr) return;
    const int row = rowAt(e.pos());
    if (row < 0) return;
    renderer.rowMouseOver = row;
    const int x = translate_With_Scrollbars(e.pos().x());
    const XLineInfo info = textModel->lineInfoAt(static_cast<unsigned int>(row));
    const QString text = textModel->stringAtRow(row);

    MouseOverMark m;
    m.markLine = rangeMark(m.markLine, info.posMemory, info.posMemory + info.len);
    const std::vector<const XLineInfo*> paragraph =
        textModel->paragraphLineInfosAt(static_cast<unsigned int>(row));
    if (!paragraph.empty()) {
        m.markParagraph = rangeMark(m.markParagraph, paragraph.front()->posMemory,
                                    paragraph.back()->posMemory + paragraph.back()->len);
    }
    const int i = XLinesMetric::indexFromString(text, font(), x);
    if (i >= 0 && i < text.size()) {
        // Columns count from the text entry of the row, as in ram_pos_from_mouse, whereas the line
        // range above uses the row's own entry.
        const std::uint64_t textStart = textModel->textEntry(info).posMemory;
        const std::uint64_t b = static_cast<std::uint64_t>(std::max(utf8Length(text, i), 0));
        const int n = XLineInfo::countBytes(text[i]);
        if (n > 0) m.markChar = rangeMark(m.markChar, textStart + b, textStart + b + n);

        const XStringRef word = XLinesMetric::getWordAt(text, i);
        if (word.isValid()) {
            // Word positions are in characters and must become bytes. For the word "ok" in "né ok"
            // the three characters before it take 4 bytes, so with the text at 200 the mark runs
            // from 204 to 206.
            const int before = std::max(utf8Length(text, static_cast<int>(word.posBegin())), 0);
            const int length = XLineInfo::countBytes(word.toString());
            if (length > 0) {
                const std::uint64_t start = textStart + static_cast<std::uint64_t>(before);
                m.markWord =
                    rangeMark(m.markWord, start, start + static_cast<std::uint64_t>(length));
            }
        }

        // A copy, as i belongs to the row while k goes through paragraphAtRow and then serves as
        // the index in the joined paragraph.
        int k = i;
        const QString para = textModel->paragraphAtRow(row, info, k);
        const std::vector<const XLineInfo*> joined =
            textModel->paragraphTextEntries(static_cast<unsigned int>(row));
        const XStringRef sentence = XLinesMetric::getSentenceAt(para, k);
        if (sentence.isValid() && !joined.empty()) {
            const int before = std::max(utf8Length(para, static_cast<int>(sentence.posBegin())), 0);
            const int length = XLineInfo::countBytes(sentence.toString());
            if (length > 0) {
                // The sentence may begin some rows higher, so its offset is added to the start of
                // the paragraph's first entry and not to that of this row.
                const std::uint64_t start = textModel->textEntry(*joined.front()).posMemory +
                                            static_cast<std::uint64_t>(before);
                m.markSentence =
                    rangeMark(m.markSentence, start, start + static_cast<std::uint64_t>(length));
            }
        }
    }
    listenerMouseOver.fire(m);
}

void XTextView::on_mouse_press(const XMouseEvent& e) {
    QChar ch;
    // Kept as the anchor for dragging. If it is -1, selectTo ignores the moves that follow.
    posPress = ram_pos_from_mouse(e, ch);
    selection.setInvalid();
    logDebugF(
        "XTextView::on_mouse_press, pt:$, ramPos:$, ch => '$'",
        QStringLiteral("(%1, %2)").arg(translate_With_Scrollbars(e.pos()).x()).arg(e.pos().y()),
        posPress, QString(ch));
    if (posPress == -1) {
        // With multiple selection a click beside the text keeps what is marked; without it such a
        // click removes the standard selection.
        if (multiSelect) return;
        logDebugF(4, "XTextView::on_mouse_press, no multi sel !");
        set_selection_1_to_invalid();
        re_paint();
        return;
    }
    selection = find::XRam();
    selection.start = posPress;
    // The end is exclusive, so a single click marks one whole character: a three-byte one at 40
    // gives 40 to 43.
    selection.end = posPress + XLineInfo::countBytes(ch);
    listenerSelection.fire(selection);
    setFocus();
}

// Shared by drag and release, so the selection is brought up to date once more where the button is
// let go.
void XTextView::selectTo(const XMouseEvent& e) {
    // Without a character under the press there is nothing to extend.
    if (posPress < 0) return;
    QChar ch;
    const int p = ram_pos_from_mouse(e, ch);
    if (p == -1) return;
    find::XRam m;
    // Moving back from a press at 40 to a character at 20 selects 20 to 40; the character pressed
    // on is not part of it.
    if (p < posPress) {
        m.start = p;
        m.end = posPress;
    } else {
        m.start = selection.start;
        m.end = p;
    }
    const int n = XLineInfo::countBytes(ch);
    if (n < 1) return;
    selection = m;
    // Going forward, the character under the mouse belongs to the selection, so its bytes are
    // added. A one-byte character at 50 makes the end 51.
    if (p >= posPress) selection.end += n;
    listenerSelection.fire(selection);
}

void XTextView::on_mouse_drag(const XMouseEvent& e) { selectTo(e); }

void XTextView::on_mouse_release(const XMouseEvent& e) { selectTo(e); }

// Entering needs no action because on_roll_over sets the row with the next mouse move. Leaving
// clears it and repaints, so no row stays marked as being under the mouse.
void XTextView::onMouseEnter(bool inside) {
    if (inside) return;
    renderer.rowMouseOver = -1;
    re_paint();
}

void XTextView::on_standard_context_menu() {
    logDebugF("XTextView::on_standard_context_menu");
    const QString selected = getSelectedText(0);
    XMenu menu(this);
    // The view may be gone by the time a delayed action runs, so the actions that need it test
    // this pointer first. Copying the selection needs just the string captured when the menu was
    // built.
    QPointer<XTextView> guard(this);
    // The actions run 200 ms after the menu closed, through the GUI hand-over.
    if (!selected.isEmpty()) {
        XAction* copy =
            menu.createAction(QStringLiteral("Copy '%1'").arg(XLineInfo::elidedText(selected, 0)),
                              false, false, true, 200);
        *copy += [selected]() { XClipboard::setText(selected); };
    }
    XAction* copyAll = menu.createAction(QStringLiteral("Copy all"), false, false, true, 200);
    *copyAll += [guard]() {
        // Limited to TEXT_LIMIT bytes, like get_string, so a very large file is copied in part.
        if (guard != nullptr) XClipboard::setText(guard->getText(TEXT_LIMIT));
    };
    menu.addSeparator();
    XAction* wrapLines = menu.createAction(QStringLiteral("Wrap Lines"), true, wrap, true, 200);
    *wrapLines += [guard]() {
        if (guard == nullptr) return;
        guard->setWrap(!guard->wrap);
        guard->reset_model();
    };
    menu.exec_at_mouse_Pos();
    // The actions belong to the view; their work is handed over already, so they can go.
    for (QAction* action : menu.actions())
        if (action->parent() == this) action->deleteLater();
}

}  // namespace viewText
}  // namespace vek

#include "vek/plind/PreviewXml.h"

#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/XTools.h"
#include "vek/plind/inline/XPanel_inline.h"

#include <QKeyEvent>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace vek {

namespace {

const char* const SOURCE = "plind/src/filePreview/plugins/xml/PreviewXml";

// Frees a document; a large one on the pool, so the GUI thread does not stall.
void releaseDocument(XNode* doc, bool large) {
    if (doc == nullptr) return;
    if (large)
        XThreadPool::start_function_global([doc]() { delete doc; });
    else
        delete doc;
}

// Escape on the progress page acts as its Cancel button.
class EscapeFilter : public QObject {
public:
    EscapeFilter(QObject* parentObject, std::function<void()> action)
        : QObject(parentObject), onEscape(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            onEscape();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onEscape;
};

}  // namespace

// One background parse: its own parse control, shared by the task and the preview. The
// document it produces belongs to the preview once taken, else to whoever ends the job last.
struct ParseJob {
    XNode_Parse_Control parseControl;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;   // the task has returned
    bool taken = false;      // the preview took the document
    bool abandoned = false;  // superseded or the preview went
    // Asked to cancel. The parser clears the control's flag when it starts, so a cancel
    // that came before is set again at the first progress report.
    std::atomic<bool> cancelRequested{false};
    XNode* root = nullptr;  // the parse's document until taken or freed
};

class PreviewXml::Impl {
public:
    ~Impl() {
        abandonJob(true);
        if (!panelGuard.isNull()) {
            if (panelGuard->parent() == nullptr) {
                delete panelGuard.data();
            } else {
                // The widgets stay with their parent: nothing of theirs may reach this record
                // or the document freed below.
                tree->showXMLNode(nullptr);
                cancelButton->listenerClicked.removeListener(cancelId);
                delete escapeFilter;
            }
        }
        releaseDocument(shown, shownLarge);
        delete configNode;
    }

    void ini();
    bool openFile(const QFileInfo& info);
    void cancel() {
        if (!job) return;
        job->cancelRequested.store(true);
        job->parseControl.cancel.store(true);
    }
    XMLTreeComponent* get_tree_component() const { return tree; }

    XPanel* panel = nullptr;
    bool initialized = false;
    XNode* configNode = nullptr;
    XNode* node = nullptr;
    XPanelStacked* stacked = nullptr;
    XMLTreeComponent* tree = nullptr;
    XPanel* treePage = nullptr;
    XPanel* progressPage = nullptr;
    XProgressBar* progressBar = nullptr;
    XButton* cancelButton = nullptr;
    // Shown instead of a tree when a file could not be read.
    XPanel* failedPage = nullptr;
    XLabel* failedLabel = nullptr;
    QFileInfo fileInfo;

private:
    void show(XNode* doc, bool large);
    // No tree, and the words that the file could not be read.
    void showFailed();
    void startBackground();
    void onProgress(const std::shared_ptr<ParseJob>& j);
    // Cancels the running parse and drops its result; with wait, until its task has ended.
    void abandonJob(bool wait);

    std::shared_ptr<ParseJob> job;
    std::shared_ptr<ParseJob> finishedJob;
    QPointer<XPanel> panelGuard;
    QObject* escapeFilter = nullptr;
    unsigned int cancelId = 0;
    XNode* shown = nullptr;
    bool shownLarge = false;
};

void PreviewXml::Impl::ini() {
    if (initialized) {
        logErrorF("PreviewXml::Impl::ini - already initialized");
        return;
    }
    panel = new XPanel(true);
    panelGuard = panel;
    panel->setObjectName(QStringLiteral("PreviewXml"));
    panel->setMargins(0, 0, 0, 0);
    stacked = panel->create<XPanelStacked>(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    stacked->setSizePolicy(policy);

    treePage = stacked->createPanelVertical(true);
    treePage->setMargins(0, 0, 0, 0);
    tree = new XMLTreeComponent();
    auto* pane = new XScrollPane(tree);
    pane->setObjectName(QStringLiteral("scroll_xml_tree"));
    configNode = XMLTreeConfig::createDefaultConfig();
    tree->configFromXML(configNode);
    // Signs and text only: no type icons.
    tree->setIconRenderer({});
    treePage->add(pane, true);

    progressPage = stacked->createPanelVertical(true);
    progressPage->createSpacer();
    progressPage->createLabel(xtLoaded(QStringLiteral("parsing XML")), false);
    cancelButton = progressPage->createButton(xtLoaded(QStringLiteral("Cancel")), QString());
    progressBar = progressPage->createProgressBar(0, 100, 0, Qt::Horizontal);
    progressPage->createSpacer();
    progressPage->setBackground(Qt::green);

    // A failed parse shows this page: keeping the previous view would leave the previous
    // file's tree on screen under the new file's name.
    failedPage = stacked->createPanelVertical(true);
    failedPage->createSpacer();
    failedLabel = failedPage->createLabel(QString(), false);
    failedLabel->setObjectName(QStringLiteral("xml_read_failed"));
    failedLabel->setAlignmentCenterHV();
    failedLabel->setWordWrap(true);
    failedPage->createSpacer();

    cancelId = cancelButton->listenerClicked += [this]() { cancel(); };
    auto* escape = new EscapeFilter(progressPage, [this]() { cancel(); });
    escapeFilter = escape;
    progressPage->installEventFilter(escape);
    cancelButton->installEventFilter(escape);
    progressBar->installEventFilter(escape);
    stacked->setCurrentWidget(treePage);
    initialized = true;
}

void PreviewXml::Impl::show(XNode* doc, bool large) {
    tree->showXMLNode(doc);
    tree->expand(doc, true);
    stacked->setCurrentWidget(treePage);
    // The tree points at the new document now: the old one can go.
    releaseDocument(shown, shownLarge);
    shown = doc;
    shownLarge = large;
}

void PreviewXml::Impl::showFailed() {
    tree->showXMLNode(nullptr);
    releaseDocument(shown, shownLarge);
    shown = nullptr;
    shownLarge = false;
    // A refused file says why, as the other previews do; a damaged one only that it failed.
    const QString refused = Preview::unreadable_message(fileInfo.absoluteFilePath());
    failedLabel->setText(refused.isEmpty() ? xtLoaded(QStringLiteral("Cannot read file")) +
                                                 QLatin1Char('\n') + fileInfo.fileName()
                                           : refused);
    stacked->setCurrentWidget(failedPage);
}

void PreviewXml::Impl::abandonJob(bool wait) {
    if (!job) return;
    std::shared_ptr<ParseJob> old = std::move(job);
    old->cancelRequested.store(true);
    old->parseControl.cancel.store(true);
    XNode* orphan = nullptr;
    {
        std::unique_lock<std::mutex> lock(old->mutex);
        old->abandoned = true;
        // The parser clears the flag when it starts: set it again until the task ends.
        while (wait && !old->ended.wait_for(lock, std::chrono::milliseconds(10),
                                            [&]() { return old->finished; }))
            old->parseControl.cancel.store(true);
        if (old->finished && !old->taken) orphan = old->root;
        old->root = nullptr;
    }
    releaseDocument(orphan, true);
}

bool PreviewXml::Impl::openFile(const QFileInfo& info) {
    abandonJob(false);
    finishedJob.reset();
    fileInfo = info;
    if (info.size() <= SYNC_PARSE_BYTES) {
        // A file found by a search is data: INCLUDE stays an element, "$(NAME)" as written.
        XNode* doc = XNode::parseFile(info, nullptr, nullptr, XmlParseMode::Data);
        if (doc == nullptr) {
            logErrorF("PreviewXml::Impl::load_xml, problems with <<<$>>>", info.absoluteFilePath());
            showFailed();
            return false;
        }
        show(doc, false);
        return true;
    }
    logDebugF("PreviewXml::Impl::load_xml, big XML !");
    progressBar->setValue(0);
    stacked->setCurrentWidget(progressPage);
    startBackground();
    return false;
}

void PreviewXml::Impl::startBackground() {
    auto j = std::make_shared<ParseJob>();
    job = j;
    std::weak_ptr<ParseJob> weak = j;
    j->parseControl.listeners += [this, weak](XNode_Parse_Control&) {
        // Runs in the GUI thread; a job that is no longer the current one is only cancelled
        // again (a cancel that came before its parse started was cleared by it).
        // "abandoned" is written in this thread only, before this record may go.
        std::shared_ptr<ParseJob> current = weak.lock();
        if (!current) return;
        if (current->cancelRequested.load()) current->parseControl.cancel.store(true);
        if (!current->abandoned && current == job) onProgress(current);
    };
    const QFileInfo info = fileInfo;
    XThreadPool::start_function_global([j, info]() {
        XNode* root = nullptr;
        // Cancelled while queued: the parser would clear the flag at its start.
        if (!j->cancelRequested.load()) {
            logDebugF("PreviewXml::Impl::on_background_work, fi:$", info.absoluteFilePath());
            root = XNode::parseFile(info, nullptr, &j->parseControl, XmlParseMode::Data);
            logDebugF("PreviewXml::Impl::on_background_work, done");
        }
        XNode* orphan = nullptr;
        {
            std::lock_guard<std::mutex> lock(j->mutex);
            j->finished = true;
            if (j->taken) {
                // the preview shows it
            } else if (j->abandoned || j->cancelRequested.load()) {
                orphan = root;
            } else {
                j->root = root;
            }
        }
        j->ended.notify_all();
        delete orphan;
    });
}

void PreviewXml::Impl::onProgress(const std::shared_ptr<ParseJob>& j) {
    XNode_Parse_Control& xpc = j->parseControl;
    logDebugF("xpc:$", xpc.toString());
    if (j->cancelRequested.load()) xpc.cancel.store(true);
    if (!xpc.isDone()) {
        progressBar->setValue(xpc.percent.load());
        return;
    }
    logDebugF("is done !");
    if (j->cancelRequested.load() || xpc.cancel.load()) {
        logDebugF("Cancelled");
        return;
    }
    if (!xpc.isOK()) {
        // A failed parse, not a cancelled one: the progress page would stay up for ever.
        logErrorF("PreviewXml::Impl::load_xml, problems with <<<$>>>", fileInfo.absoluteFilePath());
        finishedJob = std::move(job);
        showFailed();
        return;
    }
    logDebugF("OK, got the result");
    XNode* doc = xpc.getResult();
    {
        std::lock_guard<std::mutex> lock(j->mutex);
        j->taken = true;
        j->root = nullptr;
    }
    // The callback runs inside the job's own listener list: the job is kept until the next
    // file, never freed from here.
    finishedJob = std::move(job);
    progressBar->setValue(100);
    show(doc, true);
}

PreviewXml::PreviewXml() : d(new Impl()) {
    for (const char* e :
         {"xml", "eml", "eww", "ewp", "xaml", "qrc", "dyn", "vcproj", "vcxproj", "vssscc", "vsmdi",
          "vspscc", "filters", "recipe", "rdf", "docbook", "gold"})
        fileExtensions.insert(QString::fromLatin1(e));
}

PreviewXml::~PreviewXml() {
    if (debug.load()) logDebugF("PreviewXml::~PreviewXml");
    delete d;
}

bool PreviewXml::open_file(const QFileInfo& file) {
    if (debug.load()) logDebugF("PreviewXml::open_file, <<<$>>>", file.absoluteFilePath());
    if (d->tree == nullptr) nullPointerHandling(SOURCE, 90, "d->get_tree_component() == NULL");
    return d->openFile(file);
}

void PreviewXml::cancel_loading() { d->cancel(); }

QWidget* PreviewXml::widget_preview() { return d->panel; }

QFileInfo PreviewXml::file_info() { return QFileInfo(d->fileInfo.absoluteFilePath()); }

void PreviewXml::set_font(const QFont& font) {
    if (d->get_tree_component() == nullptr)
        nullPointerHandling(SOURCE, 103, "d->get_tree_component() == NULL");
    d->tree->setFont(font);
}

QFont PreviewXml::get_font() { return get_XMLTree()->font(); }

bool PreviewXml::set_mem_file(const XMemFile&) { return true; }

void PreviewXml::from_node(XNode* n) { d->node = n; }

unsigned int PreviewXml::get_category() const {
    return CATEGORY_XML | CATEGORY_TEXT | CATEGORY_HEX;
}

void PreviewXml::ini() { d->ini(); }

QString PreviewXml::name() { return QStringLiteral("XML"); }

QString PreviewXml::type() { return QStringLiteral("PreviewXml"); }

QString PreviewXml::author() { return QStringLiteral("Trovex developers"); }

QString PreviewXml::toString() {
    return QStringLiteral("%1: can handle '%2' ").arg(name(), file_extentions_as_string());
}

XMLTreeComponent* PreviewXml::get_XMLTree() {
    if (d->get_tree_component() == nullptr)
        nullPointerHandling(SOURCE, 90, "d->get_tree_component() == NULL");
    return d->tree;
}

const XMLTreeComponent* PreviewXml::get_XMLTree() const {
    if (d->get_tree_component() == nullptr)
        nullPointerHandling(SOURCE, 96, "d->get_tree_component() == NULL");
    return d->tree;
}

}  // namespace vek

#pragma once
// The simple folder preview: a short page with the folder's date and its direct subfolders
// and files, and on request ("Deep Info") the totals of the whole tree, counted on the pool.
// A second request while a count runs stops it.
#include "dir/AbstractPreviewDir.h"

#include "vek/XLightweightThread.h"

#include <QDir>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

namespace vek {
class XBrowser;
class XPanel;
}  // namespace vek

namespace trovex {

// Counters of one recursive count: written by the counting thread only, read anywhere.
class PDirInfo {
public:
    PDirInfo();

    void scan_dir(const QString& folder);
    // "dirs:$, files:$, bytes:$, text files:$, text bytes:$"
    QString toString() const;

    std::atomic<bool> running{false};
    QString path;
    std::atomic<std::int32_t> files{0};
    std::atomic<std::int32_t> textFiles{0};
    std::atomic<std::int32_t> folders{0};
    std::atomic<std::int64_t> bytes{0};
    std::atomic<std::int64_t> textBytes{0};
    // Of folders and files, those a listing without hidden entries does not show: hidden
    // ones and all that hidden folders hold.
    std::atomic<std::int32_t> hiddenFolders{0};
    std::atomic<std::int32_t> hiddenFiles{0};
    // What the count could not reach, none of it in the figures above: names that are not
    // UTF-8, the entries inside such folders, and folders that cannot be listed.
    std::atomic<std::int64_t> namesLeftOut{0};
    std::atomic<std::int64_t> insideLeftOut{0};
    std::atomic<std::int64_t> unreadable{0};
    std::unordered_set<QString, vek::QHashString> textExtensions;
    // A stop asked for before the count set its running flag.
    std::atomic<bool> cancelled{false};

private:
    // descent: canonical paths of the folders above (links to them are counted, not entered);
    // inHidden: the folder is hidden or lies in a hidden one.
    void scan_dir_recursive(const QDir& dir, std::vector<QString>& descent, bool inHidden);
};

class PreviewDirSimple : public AbstractPreviewDir {
public:
    class DirScannerThread : public vek::XLightweightThread {
    public:
        ~DirScannerThread() override;

        QString path;
        // The folder of the count that runs, set when it starts.
        QString countPath;
        // Whether its page says how many of its figures are hidden, set when it starts.
        bool sayHidden = false;
        PDirInfo statistics;
        QString result;

    protected:
        void runCustom() override;
    };

    PreviewDirSimple();
    ~PreviewDirSimple() override;

    bool open_file(const QFileInfo& file) override;
    QString name() override { return QStringLiteral("simpleDirViewer"); }
    void from_node(vek::XNode* node) override;
    QWidget* widget_preview() override;
    void ini() override;
    QFileInfo file_info() override;
    QString type() override { return QStringLiteral("PreviewDirSimple"); }
    QString author() override;
    QString toString() override { return name() + QStringLiteral(": can handle directories"); }
    void refresh() override;
    void set_text_file_extensions(const std::unordered_set<QString, vek::QHashString>& e) override;
    void onDeepInfo() override;
    // Whether the listing the page stands beside shows hidden entries; when it does not, the
    // page says how many of its figures are hidden. On until its owner says otherwise.
    void set_flag_hidden_files(bool on) override { hiddenListed = on; }
    bool flag_hidden_files() const override { return hiddenListed; }

    // The page shown now, as it was built.
    QString html() const { return page; }
    // From "Deep Info" until its page is shown.
    bool is_counting() const { return busy; }
    // While the one-level page's listing runs on the pool.
    bool is_listing() const { return listing; }
    // Escape while counting: the count stops as with a second "Deep Info".
    void cancel_count();
    const DirScannerThread& scanner_task() const { return *scanner; }

    // A row of a page's table. A part row tells how much of the figure above it is of one
    // kind: it is set in under that figure, so that it reads as a share of it, not beside it.
    struct Row {
        QString label;
        QString value;
        bool part = false;
    };
    static QString html_table(const std::vector<Row>& rows);
    static QString html_page(const QString& folder, const QString& body);
    // The folder and file figures, each followed by an "of these, hidden" part row when its
    // hidden share is not 0 (0 where the listing shows hidden entries: nothing to tell).
    static std::vector<Row> count_rows(const QString& foldersLabel, std::int64_t folders,
                                       std::int64_t hiddenFolders, std::int64_t files,
                                       std::int64_t hiddenFiles);
    // The rows that say what a page's figures leave out, each only when not 0.
    static std::vector<Row> left_out_rows(std::int64_t names, std::int64_t inside,
                                          std::int64_t unreadable);

private:
    vek::XPanel* panel = nullptr;
    vek::XBrowser* browser = nullptr;
    // Shared with the pool while a count runs, so the preview may go first.
    std::shared_ptr<DirScannerThread> scanner;
    void show_progress();

    bool busy = false;
    bool listing = false;
    bool hiddenListed = true;
    unsigned int listGeneration = 0;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    QTimer* progressTimer = nullptr;
    QString page;
    std::unordered_set<QString, vek::QHashString> textExtensions;
};

}  // namespace trovex

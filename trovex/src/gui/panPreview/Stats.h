#pragma once
// The statistics preview: the characters or the words of a text file counted on the pool and
// shown as an HTML page with the most frequent entries. Pressing the button while a count
// runs stops it.
#include "vek/plind/Preview.h"

#include <QColor>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace vek {
class XBrowser;
class XButton;
class XCheckBox;
class XLineEdit;
class XPanel;
template <typename T>
class XTypedComboBox;
}  // namespace vek

namespace trovex {

// One row of a statistics table.
struct StatRow {
    QString text;  // one character or one word
    quint32 count = 0;
    double share = 0.0;  // percent of the total
    QString bytes;       // character form: UTF-8 bytes as hex; word form: "---"
};

// A finished count: every entry, most frequent first.
struct StatCount {
    bool opened = false;   // the file could be read through the line index
    bool stopped = false;  // the run flag was cleared before the end
    quint64 lines = 0;     // line entries of the index
    quint64 total = 0;     // characters or words counted
    quint64 micros = 0;    // time of the count and the ordering
    quint64 unique = 0;    // distinct entries, before the rows were cut
    std::vector<StatRow> rows;
};

class private_Stats;

class Stats : public vek::Preview {
public:
    Stats();
    ~Stats() override;

    bool open_file(const QFileInfo& file) override;
    QString name() override { return QStringLiteral("Stats"); }
    void from_node(vek::XNode* node) override;
    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_USER_DEFINED; }
    void ini() override;
    QFileInfo file_info() override { return QFileInfo(); }
    QString type() override { return QStringLiteral("Stats"); }
    QString author() override { return QStringLiteral("Trovex"); }
    QString toString() override { return QString(); }

    private_Stats& impl() { return *d; }

private:
    private_Stats* d;
};

class private_Stats {
public:
    using Flag = std::shared_ptr<std::atomic<bool>>;

    static constexpr quint64 MAX_LINE_LENGTH = 0x6400000;

    private_Stats();
    ~private_Stats();
    private_Stats(const private_Stats&) = delete;
    private_Stats& operator=(const private_Stats&) = delete;

    void ini();
    void open_file(const QFileInfo& file);
    void on_go();
    void stop();
    // Ends a running count without showing anything (the window closes).
    void cancel();
    bool is_running() const { return running && running->load(); }

    // ---- the page, as pure functions ----
    static QString page_head();
    static QString page_header(const QFileInfo& file);
    static QString page_end();
    static QString statistics_table(const std::vector<StatRow>& rows, bool charForm);
    // "%2.3f " with a "0" in front of a one-digit whole part.
    static QString format_share(double share);
    // The UTF-8 bytes of one UTF-16 unit as "E2 82 AC".
    static QString utf8_bytes(QChar c);
    // Counts while the flag stays set (tested before each line); rows cut to countShow
    // (0: all).
    // maxLineLength: longer lines are read in pieces (the line index zeroes a buffer of that
    // size per file).
    static StatCount count_chars(const QFileInfo& file, unsigned int countShow,
                                 const std::atomic<bool>& running,
                                 quint64 maxLineLength = MAX_LINE_LENGTH);
    static StatCount count_words(const QFileInfo& file, unsigned int minLength,
                                 unsigned int countShow, const std::atomic<bool>& running,
                                 quint64 maxLineLength = MAX_LINE_LENGTH);
    // The whole page, or "break!" when the flag was cleared during the count.
    static QString char_statistics(const QFileInfo& file, unsigned int countShow,
                                   const std::atomic<bool>& running);
    static QString word_statistics(const QFileInfo& file, unsigned int minLength,
                                   unsigned int countShow, const std::atomic<bool>& running);
    // The page of a finished count (or the problems page when the file could not be read).
    static QString statistics_page(const StatCount& count, bool charForm, const QFileInfo& file);
    // Word length 1: characters, else words of at least that length.
    static QString statistics_page(const QFileInfo& file, unsigned int minLength,
                                   unsigned int countShow, const std::atomic<bool>& running);

    // Page colours of the process.
    static QColor colorBackground;
    static QColor colorText;

    static const QString TEXT_START;
    static const QString TEXT_CANCEL;
    static const QString TEXT_GO;

    vek::XPanel* panel = nullptr;
    vek::XBrowser* browser = nullptr;
    Flag running;  // the latest run's flag; each run has its own
    vek::XButton* button = nullptr;
    QFileInfo file;
    vek::XLineEdit* editShow = nullptr;
    vek::XCheckBox* checkAll = nullptr;
    vek::XTypedComboBox<unsigned int>* comboLen = nullptr;

private:
    // Lets a page handed over from the pool find out whether the preview still exists.
    std::shared_ptr<int> alive;
};

}  // namespace trovex

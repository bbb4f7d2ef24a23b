#pragma once
// The properties of one file: path, size, time, and its MD5, SHA1 and SHA256 checksums
// computed on the pool with one progress bar; the chosen algorithms are remembered.
#include "gui/ThreadCalc.h"
#include "gui/WindowBase.h"

#include <QFileInfo>

#include <array>
#include <memory>
#include <vector>

namespace vek {
class XLabel;
class XLineEdit;
class XNode;
class XPanel;
class XProgressBar;
class XTimer;
}  // namespace vek

namespace trovex {

class WinProperties : public WindowBase {
public:
    explicit WinProperties(QWidget* parent = nullptr);
    ~WinProperties() override;

    QString shortTypeName() const override { return QStringLiteral("Properties"); }
    QFileInfo currentFile() const override { return fileInfo; }
    QString toString() const override;

    void setup(vek::XNode* node, bool deleteOnClose);
    void set_title(const QFileInfo& file);
    void set_file(const QFileInfo& file);

    void on_calc_all();
    void on_copy_all();
    void on_timer_check_progress();
    void on_close();

    bool isRunning() const;
    // Waits up to ms milliseconds (events turning) until no job runs; true when none does.
    bool join_jobs(int ms) const;

    vek::XLineEdit* editPath = nullptr;
    vek::XLineEdit* editSize = nullptr;
    vek::XLineEdit* editDate = nullptr;
    std::array<vek::XLineEdit*, 3> editResults{};
    vek::XProgressBar* progressBar = nullptr;
    vek::XLabel* spacerProgress = nullptr;
    // MD5, SHA1, SHA256; shared with their pool tasks.
    std::array<std::shared_ptr<ThreadCalc>, 3> jobs;
    std::vector<ThreadCalc*> listJobs;
    vek::XTimer* timerProgress = nullptr;
    QFileInfo fileInfo;

private:
    void create_crc_panel(vek::XPanel* panel, int labelWidth, vek::XNode* nodeChecksums, int index,
                          bool defaultOn);
    void cancel_run();

    bool flagSetUp = false;
    bool flagClosed = false;
};

}  // namespace trovex

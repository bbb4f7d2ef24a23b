// The result table as the result panel drives it: a FileResultModel over generated files in
// both modes: fill and first paint, each column sorted both ways by a click on its header,
// scroll frames, and the resident memory the rows add. A click is the header's click handler
// posted to the event queue; the event loop runs from there until the sorted rows are in place,
// then the table is painted. For each click: the CPU time the GUI thread spent on it (the click,
// the rows put in place with the reset, the paint), the longest time it did not return to the
// event loop, and when the sorted rows showed. Also what taking the rows' times costs the scan.
//
//   bench_result_table [rows]      (default 100000)
//
// The files are real (one byte to a few KiB, spread over 100 folders, dates apart) in a
// temporary folder. Runs on the offscreen platform unless another one is asked for. It reports
// figures; it does not pass or fail. Goal: no sort over 100 ms of GUI-thread time.
#include "StallProbe.h"
#include "find/FileResultModel.h"
#include "find/Scandor.h"

#include "vek/plind/XHeaderView.h"
#include "vek/plind/XTableViewClassic.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {

using bench::residentMiB;

// CPU time of the calling thread in ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Notes when the model is reset: the sorted rows are in place.
class ResetSeen : public QObject {
public:
    explicit ResetSeen(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset, this, [this]() { reset = true; });
    }
    void arm() { reset = false; }
    bool done() const { return reset; }

private:
    bool reset = false;
};

void fill(trovex::FileResultModel& model, vek::XTableViewClassic& view, bool content,
          std::vector<trovex::FileResult> results, std::vector<trovex::ListedFile> files) {
    model.clear();
    if (content) {
        model.setRowCount(static_cast<int>(results.size()));
        model.set_results(std::move(results));
        model.sort_by_column(trovex::FileResultModel::HITS, false);
    } else {
        model.setRowCount(static_cast<int>(files.size()));
        model.set_results_simple(std::move(files));
        model.sort_by_column(trovex::FileResultModel::PATH, true);
    }
    view.setModel(&model);
    view.setHeaderLabelsExt({{QStringLiteral("Name"), true},
                             {QStringLiteral("Size"), true},
                             {QStringLiteral("Date"), true},
                             {QStringLiteral("Hits"), true},
                             {QStringLiteral("Path"), true}});
    view.setColumnWidth(3, 80);
    view.setColumnWidth(2, 160);
    view.setColumnWidth(1, 100);
    view.setColumnWidth(0, 240);
    view.horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    view.setColumnHidden(3, !content);
    view.setSortColum(content ? trovex::FileResultModel::HITS : trovex::FileResultModel::PATH,
                      content ? vek::XHeaderView::SORT::UP : vek::XHeaderView::SORT::DOWN);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    std::mt19937 random(12345);
    QElapsedTimer clock;
    clock.start();
    std::vector<QFileInfo> files;
    files.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const QString folder = dir.path() + QStringLiteral("/d%1").arg(i % 100);
        if (i < 100) QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/f%1.txt").arg(random() % 1000000);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) continue;
        f.write(QByteArray(static_cast<int>(1 + random() % 4096), 'x'));
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000 + random() % 100000000),
                      QFileDevice::FileModificationTime);
        f.close();
        files.emplace_back(path);
        files.back().size();  // the scan leaves its attributes read
    }
    std::printf("rows %zu, files made in %.0f ms\n", files.size(), bench::ms(clock));
    // The rows take their times as the scan and the search threads do.
    std::vector<const QFileInfo*> scanned;
    for (const QFileInfo& f : files) scanned.push_back(&f);
    clock.start();
    const std::vector<trovex::ListedFile> listed =
        trovex::Scandor::files_from_view({scanned.data(), scanned.size()});
    std::printf("the scan's rows with their times in %.1f ms (off the GUI thread)\n",
                bench::ms(clock));
    std::vector<trovex::FileResult> results;
    results.reserve(files.size());
    for (const trovex::ListedFile& f : listed) {
        trovex::FileResult r;
        r.file = f.file;
        r.modified = f.modified;
        const int hits = 1 + static_cast<int>(random() % 20);
        for (int h = 0; h < hits; ++h) {
            vek::find::XRam mark;
            mark.start = h * 8;
            mark.end = h * 8 + 5;
            r.hits.add_mark(mark);
        }
        results.push_back(std::move(r));
    }

    trovex::FileResultModel model;
    vek::XTableViewClassic view;
    view.set_args(true, vek::GROWABLE);
    view.resize(1200, 700);
    view.show();
    ResetSeen watch(model);
    // A click sorts as the result panel's header click does: the other way than the column's
    // last sort, the column's header mark turned.
    bool lastAscending = false;
    double clickMs = 0;
    view.listenerSortColumn.set([&](int column) {
        const double cpu = threadCpuMs();
        vek::XHeaderView::Column& active = view.header()->activeColumn();
        active.index = column;
        const auto sorting = active.sorting == vek::XHeaderView::SORT::UP
                                 ? vek::XHeaderView::SORT::DOWN
                                 : vek::XHeaderView::SORT::UP;
        view.setSortColum(active.index, sorting);
        lastAscending = sorting == vek::XHeaderView::SORT::DOWN;
        model.sort_and_refresh(column, lastAscending);
        clickMs = threadCpuMs() - cpu;
    });
    // Paints count only once the window is exposed.
    for (QElapsedTimer wait; !wait.isValid() || wait.elapsed() < 300; QApplication::processEvents())
        if (!wait.isValid()) wait.start();
    for (bool content : {true, false}) {
        std::printf("%s mode\n", content ? "content" : "basic");
        const double before = residentMiB();
        clock.start();
        fill(model, view, content, content ? results : std::vector<trovex::FileResult>(),
             content ? std::vector<trovex::ListedFile>() : listed);
        const double fillMs = bench::ms(clock);
        clock.start();
        view.repaint();
        const double paintMs = bench::ms(clock);
        std::printf("  fill %.1f ms, first paint %.1f ms, rows add %.1f MiB\n", fillMs, paintMs,
                    residentMiB() - before);
        static const char* names[] = {"Name", "Size", "Date", "Hits", "Path"};
        double worstSort = 0;
        double worstStall = 0;
        for (int column = 0; column < 5; ++column) {
            if (!content && column == trovex::FileResultModel::HITS) continue;
            for (int click = 0; click < 2; ++click) {
                bench::StallProbe stall;
                stall.start();
                watch.arm();
                QElapsedTimer total;
                total.start();
                const double cpu = threadCpuMs();
                // The header's click handler, run from the event queue.
                QMetaObject::invokeMethod(
                    &view, [&view, column]() { view.listenerSortColumn.fire(column); },
                    Qt::QueuedConnection);
                while (!watch.done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                view.repaint();
                const double guiMs = threadCpuMs() - cpu;
                const double doneMs = bench::ms(total);
                const double stallMs = stall.stopMs();
                worstSort = std::max(worstSort, guiMs);
                worstStall = std::max(worstStall, stallMs);
                std::printf(
                    "  sort %-4s %-4s GUI CPU %.1f ms (goal <= 100; click %.1f), longest stall "
                    "%.1f ms (goal <= 100), sorted and painted after %.1f ms\n",
                    names[column], lastAscending ? "up" : "down", guiMs, clickMs, stallMs, doneMs);
            }
        }
        std::printf("  worst sort %.1f ms of GUI CPU time, longest stall %.1f ms (goal <= 100)\n",
                    worstSort, worstStall);
        double worst = 0, sum = 0;
        int frames = 0;
        QScrollBar* bar = view.verticalScrollBar();
        for (int v = 0; v <= bar->maximum() && frames < 400;
             v += std::max(1, bar->maximum() / 400)) {
            clock.start();
            bar->setValue(v);
            view.repaint();
            const double frame = bench::ms(clock);
            worst = std::max(worst, frame);
            sum += frame;
            ++frames;
        }
        QApplication::processEvents();
        std::printf("  scroll %d frames: mean %.2f ms, worst %.2f ms\n", frames,
                    frames ? sum / frames : 0.0, worst);
    }
    return 0;
}

// The XML editor's undo on generated documents of 10,000, 100,000 and 1,000,000 nodes: the
// time and memory of one stored step (a copy of the whole document in the GUI thread) and of
// one undo, and the document size at which one step passes 16 ms.
//
//   bench_xml_editor [largest nodes]      (default 1000000)
//
// Each size runs in a fresh copy of this program, so the heap figures are not hidden by
// memory an earlier size freed.
// Documents: a root, groups of 100 children, items with four attributes. It reports figures;
// it does not pass or fail.
#include "BenchRandom.h"
#include "StallProbe.h"

#include "vek/XNode.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XmlEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::ms;
using bench::Random;

const char kConfig[] =
    "<XTreeConfig><XGenericTypes>"
    "<Root><Attr name='title' type='string'/><Child type='Group' countMax='*'/></Root>"
    "<Group><Attr name='label' type='string'/><Child type='Group' countMax='*'/>"
    "<Child type='Item' countMax='*'/></Group>"
    "<Item><Attr name='count' type='int'/><Attr name='ratio' type='double'/>"
    "<Attr name='text' type='string'/><Attr name='on' type='bool'/></Item>"
    "</XGenericTypes></XTreeConfig>";

// Anonymous resident memory of the process in MB (the heap).
double anonMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = status.readAll();
    const int at = text.indexOf("RssAnon");
    if (at < 0) return 0;
    const int colon = text.indexOf(':', at);
    const int end = text.indexOf('\n', colon);
    return text.mid(colon + 1, end - colon - 1).replace("kB", "").trimmed().toDouble() / 1024.0;
}

// A document of about n nodes: groups hold 100 children, the last level items.
vek::XNode* generate(int n, Random& rnd) {
    vek::XNode* root = vek::XNode::createRoot(QStringLiteral("Root"), QString());
    root->setString(QStringLiteral("title"), QStringLiteral("generated"));
    std::vector<vek::XNode*> level{root};
    int made = 1;
    // Groups until the next level of items completes the count.
    while (made + int(level.size()) * 100 < n) {
        std::vector<vek::XNode*> next;
        for (vek::XNode* parent : level) {
            for (int i = 0; i < 100 && made < n; ++i, ++made) {
                vek::XNode* g = parent->createNode(QStringLiteral("Group"), QString());
                g->setString(QStringLiteral("label"), QStringLiteral("g%1").arg(made));
                next.push_back(g);
            }
        }
        level.swap(next);
    }
    for (std::size_t p = 0; made < n; p = (p + 1) % level.size(), ++made) {
        vek::XNode* item = level[p]->createNode(QStringLiteral("Item"), QString());
        item->setString(QStringLiteral("count"), QString::number(rnd.below(100000)));
        item->setString(QStringLiteral("ratio"), QString::number(rnd.below(1000) / 7.0));
        item->setString(QStringLiteral("text"), QStringLiteral("item text %1").arg(made));
        item->setString(QStringLiteral("on"), rnd.below(2) ? "true" : "false");
    }
    return root;
}

struct Step {
    double storeMs = 0;
    double storeMb = 0;
    double undoMs = 0;
    double undoMb = 0;  // heap after the undo, against before the step
};

// One stored step and one undo on a fresh document of about n nodes (median of the runs).
Step measure(vek::XMLTreeConfig& cfg, int n, int runs) {
    std::vector<Step> steps;
    Random rnd(n);
    for (int r = 0; r < runs; ++r) {
        vek::XmlEditor editor;
        editor.ini(&cfg);
        editor.setDebug(false);
        editor.resize(800, 600);
        editor.show();
        QApplication::processEvents();
        editor.setXmlNode(generate(n, rnd), QString());
        vek::XNode* selected = editor.rootNode()->nodeAt(0);
        editor.treeView()->expand(selected, true);
        editor.treeView()->select(selected, true, true);
        QApplication::processEvents();

        Step s;
        const double before = anonMb();
        QElapsedTimer t;
        t.start();
        editor.onPrepareUndo();
        s.storeMs = ms(t);
        s.storeMb = anonMb() - before;
        t.restart();
        editor.onUndo();
        s.undoMs = ms(t);
        QApplication::processEvents();
        s.undoMb = anonMb() - before;
        steps.push_back(s);
    }
    // Memory from the first run: later runs reuse what the earlier ones freed.
    const Step first = steps.front();
    std::sort(steps.begin(), steps.end(),
              [](const Step& a, const Step& b) { return a.storeMs < b.storeMs; });
    Step median = steps[steps.size() / 2];
    std::vector<double> undos;
    for (const Step& s : steps) undos.push_back(s.undoMs);
    std::sort(undos.begin(), undos.end());
    median.undoMs = undos[undos.size() / 2];
    median.storeMb = first.storeMb;
    median.undoMb = first.undoMb;
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int largest = 1000000;
    int only = 0;  // "--size N": one size, one line of figures
    if (argc > 2 && std::string(argv[1]) == "--size") {
        only = std::max(1000, std::atoi(argv[2]));
    } else if (argc > 1) {
        largest = std::max(1000, std::atoi(argv[1]));
    }
    int appArgc = 1;
    QApplication app(appArgc, argv);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("tree.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(kConfig) < 0) {
        std::fprintf(stderr, "cannot write the tree configuration\n");
        return 1;
    }
    file.close();
    vek::XMLTreeConfig cfg;
    if (!vek::XMLTreeConfig::readTreeConfiguration(cfg, file.fileName())) {
        std::fprintf(stderr, "cannot read the tree configuration\n");
        return 1;
    }

    std::printf("bench_xml_editor: one stored undo step (whole-document copy) and one undo\n");
    std::printf("  %10s  %12s  %12s  %10s  %14s\n", "nodes", "step ms", "step MB", "undo ms",
                "MB after undo");
    for (int n : {10000, 100000, 1000000}) {
        if (n > largest) break;
        const Step s = measure(cfg, n, n >= 1000000 ? 3 : 5);
        std::printf("  %10d  %12.2f  %12.1f  %10.2f  %14.1f\n", n, s.storeMs, s.storeMb, s.undoMs,
                    s.undoMb);
        std::fflush(stdout);
    }

    // The size at which one step passes 16 ms: doubling, then halving the bracket.
    int low = 1000;
    int high = 0;
    for (int n = 1000; n <= largest * 4; n *= 2) {
        if (measure(cfg, n, 3).storeMs > 16.0) {
            high = n;
            break;
        }
        low = n;
    }
    if (high == 0) {
        std::printf("  one step stays under 16 ms up to %d nodes\n", low);
        return 0;
    }
    while (high - low > std::max(1000, low / 20)) {
        const int mid = (low + high) / 2;
        if (measure(cfg, mid, 3).storeMs > 16.0)
            high = mid;
        else
            low = mid;
    }
    std::printf("  one step passes 16 ms at about %d nodes (under 16 ms at %d)\n", high, low);
    return 0;
}

// The XML tree view on a generated ~50 MB file: the background parse with its parse control
// beside `xmllint --noout`, the longest gap between event-loop turns during that parse, the
// parsed result to the first painted page, opening a node with 100,000 children, page-step
// scroll frames, collapse, memory, and the GUI-thread parse of a 3,000,000-byte file.
//
//   bench_xml_tree [MB]      (default 50)
//
// The file: depth up to 6, mixed attributes, about 15 % Cyrillic text, one node with
// 100,000 children. It reports figures; it does not pass or fail.
#include "BenchRandom.h"
#include "StallProbe.h"

#include "vek/XNode.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XScrollPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using bench::ms;
using bench::Random;

// The numbers of entries, 12 here and 5 below, are repeated as limits in words(); change them
// together.
const char* const kLatin[] = {"alpha", "beta",  "gamma", "delta", "file",  "search",
                              "node",  "value", "tree",  "index", "paint", "line"};
const char* const kCyrillic[] = {"\xd0\xbf\xd0\xbe\xd0\xb8\xd1\x81\xd0\xba",  // поиск
                                 "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb",          // файл
                                 "\xd0\xb4\xd0\xb5\xd1\x80\xd0\xb5\xd0\xb2\xd0\xbe",
                                 "\xd1\x83\xd0\xb7\xd0\xb5\xd0\xbb",
                                 "\xd1\x82\xd0\xb5\xd0\xba\xd1\x81\xd1\x82"};

// The alphabet is drawn once per call, so a text is wholly Latin or wholly Cyrillic and about 15
// in 100 texts are Cyrillic. The words hold no quotes, ampersands or angle brackets, so callers
// put them into attributes and text without escaping.
QByteArray words(Random& rnd, int count) {
    QByteArray out;
    const bool cyrillic = rnd.below(100) < 15;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ' ';
        out += cyrillic ? kCyrillic[rnd.below(5)] : kLatin[rnd.below(12)];
    }
    return out;
}

// Appends one Section that grows until it has used its budget in bytes. Nested sections get an
// eighth: from 200000 the budgets are 25000, 3125, 390 and 48. The last is less than the opening
// tag alone, so the deepest sections have no child elements. The budget is tested before each
// child, so a section can end somewhat above it.
void element(QByteArray& out, Random& rnd, int depth, int maxDepth, qint64 budget) {
    const qint64 start = out.size();
    out += "<Section id='" + QByteArray::number(rnd.below(1000000)) + "' size='" +
           QByteArray::number(rnd.below(100000)) + "' ratio='" +
           QByteArray::number(rnd.below(1000) / 7.0, 'f', 3) + "' on='" +
           (rnd.below(2) ? "true" : "false") + "' title='" + words(rnd, 3) + "'>";
    if (rnd.below(3) == 0) out += words(rnd, 8);
    // The size is taken from the growth of out, so out must not be cleared during the recursion;
    // generate() empties it between top-level sections.
    while (out.size() - start < budget) {
        // With maxDepth 6 and the outermost Section at depth 1, sections nest down to depth 5.
        // Where nesting is allowed, three children in four are sections and the rest leaves.
        if (depth + 1 < maxDepth && rnd.below(4) != 0) {
            element(out, rnd, depth + 1, maxDepth, budget / 8);
        } else {
            out += "<Leaf name='l" + QByteArray::number(rnd.below(100000)) + "' text='" +
                   words(rnd, 4) + "'/>";
        }
    }
    out += "</Section>\n";
}

// Writes about bytes of XML; the first part holds the node with 100,000 children.
bool generate(const QString& path, qint64 bytes, Random& rnd, bool withBigNode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray out = "<?xml version='1.0' encoding='UTF-8'?>\n<Library>\n";
    // Written first so that it becomes the root's first child, where main looks for it with
    // nodeAt(0).
    if (withBigNode) {
        out += "<Catalog kind='flat'>\n";
        for (int i = 0; i < 100000; ++i) {
            out += "<Entry n='" + QByteArray::number(i) + "' text='" + words(rnd, 2) + "'/>\n";
            // Written out in pieces of about 4 MiB (1 << 22 bytes), so the whole document is never
            // held in memory.
            if (out.size() > (1 << 22)) {
                file.write(out);
                out.clear();
            }
        }
        out += "</Catalog>\n";
    }
    qint64 written = 0;
    // Counts what this loop has written plus what still waits in the buffer. A section adds about
    // 200,000 bytes, so the file ends a little above the requested size.
    while (written + out.size() < bytes) {
        element(out, rnd, 1, 6, 200000);
        if (out.size() > (1 << 22)) {
            written += file.write(out);
            out.clear();
        }
    }
    out += "</Library>\n";
    // The flush brings the data to the file here, so a failure can still be returned; the
    // destructor could not report it.
    return file.write(out) == out.size() && file.flush();
}

// Takes the text between the colon and the line end, drops the unit and divides by 1024: 204800 kB
// gives 200. Gives 0 where the file or the entry does not exist, as on systems without /proc.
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qint64 mb = 50;
    if (argc > 1) mb = std::max<qint64>(1, std::atoll(argv[1]));
    // Qt sees the program name alone, so the size argument is not taken for one of its options.
    // QApplication keeps a reference to this variable, so it must outlive app.
    int appArgc = 1;
    QApplication app(appArgc, argv);

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    const QString small = dir.filePath(QStringLiteral("small.xml"));
    Random rnd(20261214);
    std::printf("bench_xml_tree: generating %lld MB in %s\n", static_cast<long long>(mb),
                qPrintable(dir.path()));
    std::fflush(stdout);
    // Both files draw from the same generator, the big one first, so the contents of the small
    // file also depend on the requested size of the big one.
    if (!generate(big, mb * 1000 * 1000, rnd, true) || !generate(small, 3000000, rnd, false)) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }
    std::printf("  file                  %.1f MB\n", QFileInfo(big).size() / 1e6);

    vek::XMLTreeComponent* tree = new vek::XMLTreeComponent();
    vek::XScrollPane pane(tree);
    std::unique_ptr<vek::XNode> defaults(vek::XMLTreeConfig::createDefaultConfig());
    tree->configFromXML(defaults.get());
    pane.resize(900, 700);
    pane.show();
    QApplication::processEvents();

    // Taken after the window has been shown, so the widgets' own memory is already in the base
    // figure.
    const double memBefore = anonMb();

    // Background parse with the parse control; the GUI thread keeps turning.
    vek::XNode_Parse_Control control;
    // Set after result, so once the loop below sees true the pointer is there to read. The pool's
    // function uses these locals by reference, so main must not leave before done is true.
    std::atomic<bool> done{false};
    std::atomic<vek::XNode*> result{nullptr};
    int reports = 0;
    control.listeners += [&reports](vek::XNode_Parse_Control&) { ++reports; };
    bench::StallProbe probe(1);  // every turn of the event loop
    QElapsedTimer t;
    probe.start();
    t.start();
    vek::XThreadPool::start_function_global([&]() {
        result.store(vek::XNode::parseFile(big, nullptr, &control, vek::XmlParseMode::Data));
        done.store(true);
    });
    while (!done.load()) QApplication::processEvents(QEventLoop::AllEvents, 1);
    const double parseMs = ms(t);
    // Stopped before anything else is done in this thread, so the gap covers the parse and not the
    // printing or the second parse.
    const double gapMs = probe.stopMs();
    vek::XNode* doc = result.load();
    if (doc == nullptr) {
        std::fprintf(stderr, "the parse failed\n");
        return 1;
    }
    std::printf("  background parse      %.0f ms (%.1f MB/s), %d progress reports\n", parseMs,
                QFileInfo(big).size() / 1e3 / parseMs, reports);
    std::printf("  longest loop gap      %.2f ms during the parse (goal: under 16 ms)\n", gapMs);

    // The same file in this thread, without a parse control: what the control and the pool
    // add.
    {
        // The second tree is freed at the end of this block, before the loaded memory is measured;
        // the time is printed before that and leaves the freeing out.
        t.restart();
        std::unique_ptr<vek::XNode> plain(
            vek::XNode::parseFile(big, nullptr, nullptr, vek::XmlParseMode::Data));
        std::printf("  plain parse           %.0f ms in the calling thread, no control%s\n", ms(t),
                    plain ? "" : " (failed)");
    }

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        std::printf("  xmllint --noout       skipped (not installed)\n");
    } else {
        QProcess p;
        t.restart();
        // --huge lifts the parser's built-in size limits, which a large file could meet. The time
        // includes starting the process.
        p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--huge"), big});
        p.waitForFinished(-1);
        std::printf("  xmllint --noout       %.0f ms (exit %d)\n", ms(t), p.exitCode());
    }

    // Result to the first painted page.
    t.restart();
    // repaint() paints before it returns, so the painting falls inside the measured time; update()
    // would only post it for a later turn of the event loop.
    tree->showXMLNode(doc);
    tree->expand(doc, true);
    tree->repaint();
    std::printf("  result to first page  %.2f ms\n", ms(t));
    const double memLoaded = anonMb();

    // The node with 100,000 children.
    vek::XNode* catalog = doc->nodeAt(0);
    // The catalog is the root's first child because generate() wrote it first. Expanding it is
    // timed together with the repaint.
    t.restart();
    tree->expand(catalog, true);
    tree->repaint();
    std::printf("  open 100,000 children %.2f ms (goal: under 100 ms), %d lines\n", ms(t),
                tree->getModel().size());

    std::vector<double> frames;
    const int page = int(tree->getLinesPerClientRect());
    for (int i = 0; i < 100; ++i) {
        t.restart();
        // The target is held to the last line, so a tall page or a short model does not scroll
        // past the end. Each of the 100 steps starts from the position the last one reached.
        pane.scrollToPosV(std::min(tree->getPosV() + page, tree->getModel().size() - 1));
        tree->repaint();
        frames.push_back(ms(t));
    }
    // After sorting, element 50 of the 100 frames is the median and the last one is the worst.
    std::sort(frames.begin(), frames.end());
    std::printf("  scroll frame          median %.2f ms, worst %.2f ms (goal: under 16 ms)\n",
                frames[frames.size() / 2], frames.back());

    // Back to the top before the clock restarts, so this scroll is not part of the collapse time.
    pane.scrollToPosV(0);
    t.restart();
    tree->expand(catalog, false);
    tree->repaint();
    std::printf("  collapse              %.2f ms, %d lines\n", ms(t), tree->getModel().size());

    // The next file: the big document goes.
    std::unique_ptr<vek::XNode> next(vek::XNode::parseString(QStringLiteral("<Next a='1'/>")));
    // The view must move to the new document before the old one is deleted, since it was showing
    // nodes of doc until now.
    tree->showXMLNode(next.get());
    delete doc;
    // Lets events left over from the change of document run before memory is read.
    QApplication::processEvents();
    const double memNext = anonMb();
    std::printf("  memory MB             before %.0f, loaded %.0f, after the next file %.0f\n",
                memBefore, memLoaded, memNext);

    // A file at the size the preview still parses in the GUI thread.
    t.restart();
    std::unique_ptr<vek::XNode> smallDoc(
        vek::XNode::parseFile(small, nullptr, nullptr, vek::XmlParseMode::Data));
    std::printf("  GUI-thread parse      %.0f ms for %.1f MB%s\n", ms(t),
                QFileInfo(small).size() / 1e6, smallDoc ? "" : " (failed)");
    // Detaches the view from next. Locals are destroyed in reverse order, so next goes before pane
    // and the view would otherwise still be showing a deleted node.
    tree->showXMLNode(nullptr);
    return 0;
}

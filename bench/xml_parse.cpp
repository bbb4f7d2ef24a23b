// Reading and writing a large generated XML file: parseFile, the tree's XML text and
// saveNodeToXml, with xmllint's reading of the same file as a peer figure when it is there.
#include "vek/XNode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// A MB is 1,000,000 bytes here: 50,000,000 bytes in 200 ms print as 250.0 MB/s. The clock counts
// whole milliseconds, so 0 is possible and prints a rate of 0.0 instead of dividing by it.
void report(const char* what, qint64 bytes, qint64 ms) {
    const double mb = double(bytes) / 1e6;
    std::printf("%-28s %8.1f MB in %6lld ms  %8.1f MB/s\n", what, mb, static_cast<long long>(ms),
                ms > 0 ? mb * 1000.0 / double(ms) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    {
        // The block closes the file, which flushes its buffer, before its size is read and it is
        // parsed.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config version=\"2\">\n");
        for (int i = 0; i < 200000; ++i) {
            // The first value replaces every %1 and the second %2: i = 3 gives item3, size 111 and
            // f3.txt. The entity and the non-ASCII letters make the parser and the writers convert
            // text as well as copy it.
            file.write(
                QStringLiteral("    <Item name=\"item%1\" size=\"%2\" path=\"/data/files/f%1.txt\" "
                               "enabled=\"true\" >Größe &amp; Text %1</Item>\n")
                    .arg(i)
                    .arg(i * 37)
                    .toUtf8());
        }
        file.write("</Config>\n");
    }
    const qint64 size = QFileInfo(path).size();

    QElapsedTimer timer;
    timer.start();
    // Owned here, so the early returns below free the tree too.
    const std::unique_ptr<vek::XNode> root(
        vek::XNode::parseFile(path, nullptr, nullptr, vek::XmlParseMode::Data));
    report("parseFile", size, timer.elapsed());
    if (!root) return 1;
    std::printf("%u elements\n", root->sizeRecursive(true));

    timer.restart();
    const QString text = root->allAsString(0);
    report("allAsString", text.toUtf8().size(), timer.elapsed());

    const QString out = dir.filePath(QStringLiteral("written.xml"));
    timer.restart();
    if (!root->saveNodeToXml(out, QStringLiteral("benchmark"))) return 1;
    report("saveNodeToXml", QFileInfo(out).size(), timer.elapsed());

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        // Started before the process is, so the launch of xmllint counts in its figure.
        timer.restart();
        QProcess peer;
        peer.start(xmllint, {QStringLiteral("--noout"), path});
        peer.waitForFinished(-1);
        report("xmllint --noout (peer)", size, timer.elapsed());
    }
    return 0;
}

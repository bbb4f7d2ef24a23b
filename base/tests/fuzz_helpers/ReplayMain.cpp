// Replays the seed corpus through the fuzz target (the build without libFuzzer).
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

// C linkage lets the linker bind this to whichever fuzz target is built in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Exits with 0 after at least one replay, 1 when nothing was replayed and 2 at the first
// unreadable file.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList files;
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (info.isDir()) {
            // Subdirectories are not entered; sorting by name keeps the replay order repeatable.
            for (const QFileInfo& f : QDir(info.filePath()).entryInfoList(QDir::Files, QDir::Name))
                files << f.filePath();
        } else {
            // A missing path also lands here and then fails at open.
            files << info.filePath();
        }
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 2;
            }
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // An empty corpus directory must not pass as success.
    return count > 0 ? 0 : 1;
}

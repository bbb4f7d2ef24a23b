/*
 * Writes text to a file through a platform stream and makes random lines and temporary file names.
 * The constructor opens the stream, the write methods pass their bytes to writeBytes, and the
 * destructor closes it. After a failed open fp is null, which the write methods treat as fatal, so
 * callers have to check the open first.
 */
#include "vek/XFile.h"

#include "PlatformFile.h"
#include "PlatformPrivate.h"
#include "vek/ExitHandling.h"
#include "vek/MersenneTwister.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <cstring>

namespace vek {

namespace {
// The longest run of random letters, as the clock-seeded generator's text buffer allows.
constexpr unsigned maxLetters = 65535;
}  // namespace

XFile::XFile(const QString& path, MODE mode) : path_(path) {
    // Other modes keep the path but open no stream.
    if (mode != WRITE && mode != WRITE_NEW) return;
    int err = 0;
    const QByteArray encoded = QFile::encodeName(path);
    fp = mode == WRITE ? platform::streamOpenWrite(encoded, &err)
                       : platform::streamCreateNew(encoded, &err);
    if (fp == nullptr)
        logErrorF("XFile::XFile, cannot open '$', errno:$ - $", path, err,
                  platform::errnoText(err));
}

XFile::~XFile() {
    if (fp == nullptr) return;
    int err = 0;
    if (!platform::streamClose(fp, &err))
        logErrorF("XFile::~XFile, closing '$' failed, errno:$ - $", path_, err,
                  platform::errnoText(err));
    fp = nullptr;
}

bool XFile::writeBytes(const char* bytes, std::size_t count) {
    if (count == 0) return true;
    int err = 0;
    const std::size_t n = platform::streamWrite(fp, bytes, count, &err);
    // A short write counts as failure, though the bytes already written stay in the stream.
    if (n < count) {
        logErrorF("XFile::write, '$', errno:$ - $", path_, err, platform::errnoText(err));
        return false;
    }
    return true;
}

bool XFile::write(const QString& text, bool lineEnd) {
    if (fp == nullptr) VEK_NULL_FATAL(QStringLiteral("fp == NULL"));
    const QByteArray utf8 = text.toUtf8();
    // strlen ends the text at its first zero character; what follows is not written.
    bool ok = writeBytes(utf8.constData(), std::strlen(utf8.constData()));
    // writeBytes stands before ok, so the line end is written even if the text failed.
    if (lineEnd) ok = writeBytes("\n", 1) && ok;
    return ok;
}

bool XFile::write_cstring(const char* pData) {
    if (fp == nullptr) VEK_NULL_FATAL(QStringLiteral("fp == NULL"));
    if (pData == nullptr) VEK_NULL_FATAL(QStringLiteral("pData == NULL"));
    return writeBytes(pData, std::strlen(pData));
}

bool XFile::write_random_line(unsigned letters, unsigned lines, bool numbered) {
    if (fp == nullptr) VEK_NULL_FATAL(QStringLiteral("fp == NULL"));
    MersenneTwister random(true, 0x10000);
    QByteArray line;
    for (unsigned i = 1; i <= lines; ++i) {
        line.clear();
        if (numbered) {
            char number[24];
            std::snprintf(number, sizeof number, "%06d_", static_cast<int>(i));
            line += number;
        }
        line += random.randString(letters);
        line += '\n';
        writeBytes(line.constData(), static_cast<std::size_t>(line.size()));
    }
    return true;
}

// Only builds a name and creates no file, so the name is not reserved.
QString XFile::createTmpFileName(unsigned letters, bool suffix) {
    if (letters > maxLetters) {
        logWarningF("XFile::createTmpFileName, $ letters, cut to:$", letters, maxLetters);
        letters = maxLetters;
    }
    QString name = QDir::tempPath() + QLatin1Char('/');
    // Room for the folder, the letters and the four characters of ".txt", which avoids repeated
    // growing.
    name.reserve(name.size() + static_cast<int>(letters) + 4);
    QRandomGenerator* random = QRandomGenerator::system();
    // bounded(26) gives 0 to 25, so the letters run from 'A' to 'Z'. With 0 letters the name is
    // just the folder and the optional suffix.
    for (unsigned i = 0; i < letters; ++i)
        name += QLatin1Char(static_cast<char>('A' + random->bounded(26)));
    if (suffix) name += QStringLiteral(".txt");
    return name;
}

}  // namespace vek

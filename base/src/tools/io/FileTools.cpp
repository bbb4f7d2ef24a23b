/*
 * Collects free functions for paths, file tests, reading whole files, and the names and
 * environment values handed to programs. Most path functions only work on text or ask QFileInfo,
 * and report failure by an empty text, false or -1. The two text readers share readRegularFile,
 * and both fileInfo_to_env versions share one list of variables, so they cannot drift apart. The
 * application name is the one piece of state kept here: it is set once and read through
 * application_name.
 */
#include "vek/FileTools.h"

#include "PlatformFile.h"
#include "vek/Environment.h"
#include "vek/Platform.h"
#include "vek/XStringStream.h"
#include "vek/XTokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <limits>

namespace vek {

namespace {

// Reads a whole regular file; FIFOs and devices are refused without blocking.
bool readRegularFile(const QString& path, QByteArray& out) {
    out.clear();
    int err = 0;
    platform::FileStream* s = platform::streamOpenRead(QFile::encodeName(path), &err);
    if (s == nullptr) return false;
    const qint64 size = platform::streamSize(s);
    // The size only serves to reserve memory, and not for 1 GiB or more; the loop below decides
    // how much is read.
    if (size > 0 && size < (qint64(1) << 30)) out.reserve(static_cast<int>(size));
    char buffer[65536];
    bool ok = true;
    // A byte array holds less than 2 GiB; a larger file is refused, not a crash.
    const int maxBytes = std::numeric_limits<int>::max() - int(sizeof buffer);
    while (true) {
        const std::size_t n = platform::streamRead(s, buffer, sizeof buffer, &err);
        // Tested before appending and written as a subtraction, so that the sum of both sizes
        // cannot overflow an int.
        if (out.size() > maxBytes - int(n)) {
            ok = false;
            break;
        }
        if (n > 0) out.append(buffer, static_cast<int>(n));
        // A short read means either the end of the file or an error, and err tells which. On an
        // error the bytes already gathered are discarded below.
        if (n < sizeof buffer) {
            ok = err == 0;
            break;
        }
    }
    platform::streamClose(s, nullptr);
    if (!ok) out.clear();
    return ok;
}

// The G_ variables of a file, in the order programs see them.
struct EnvEntry {
    const char* name;
    QString value;
};

std::vector<EnvEntry> fileEnvEntries(const QFileInfo& info) {
    // For /a/b.tar.gz the suffix is gz and the base name is b, so these two do not add up to the
    // file name.
    return {{"G_PATH", info.absoluteFilePath()},
            {"G_DIR", info.absolutePath()},
            {"G_FILE", info.fileName()},
            {"G_SUFFIX", info.suffix()},
            {"G_BASE", info.baseName()}};
}

}  // namespace

bool pattern_match_wild_card(const QFileInfo& info, QString pattern) {
    return pattern_match_wild_card(info.absoluteFilePath(), std::move(pattern));
}

// Compares without regard to case, and the pieces between stars must occur in order without
// overlapping. For a*b*c the path must start with a, contain b after that, and end with c.
bool pattern_match_wild_card(const QString& pathIn, QString pattern) {
    if (pathIn.isEmpty() || pattern.isEmpty()) return false;
    const QString path = pathIn.toLower();
    pattern = pattern.toLower();
    const XTokenizer pieces(pattern, QStringLiteral("*"), true, false);
    const QLatin1Char star('*');
    int pos = 0;
    const unsigned n = pieces.size();
    for (unsigned i = 0; i < n; ++i) {
        const QStringRef& piece = pieces.tokenAt(i);
        if (piece.size() == 1 && piece.at(0) == star) continue;
        if (i == 0) {
            if (!path.startsWith(piece)) return false;
            pos = piece.size();
        } else if (i == n - 1) {
            // The last piece closes the path; it may not overlap what matched before.
            return path.endsWith(piece) && path.size() - piece.size() >= pos;
        } else {
            const int at = path.indexOf(piece, pos);
            if (at < 0) return false;
            pos = at + piece.size();
        }
    }
    return true;
}

// True only for files; an existing directory gives false.
bool fileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool fileExists(const char* pathUtf8) {
    if (pathUtf8 == nullptr || *pathUtf8 == 0) return false;
    return fileExists(QString::fromUtf8(pathUtf8));
}

bool dirExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

// With flagAll the whole path is made as folders. Otherwise the last part is taken as a file name
// and left out: a/b/c.txt makes a/b. A path without a folder part, or with only a leading slash,
// gives false.
bool mkDirPath(const QString& path, bool flagAll) {
    if (flagAll) return !path.isEmpty() && makeFolderPath(path);
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (cut > 0) return makeFolderPath(path.left(cut));
    logDebugF("mkDirPath '$', flagAll:$, problems", path, false);
    return false;
}

QString ensureNativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString getFileExtension(const QString& path, bool lowerCase) {
    if (path.size() < 2) return QString();
    const QString ext = QFileInfo(path).suffix();
    return lowerCase ? ext.toLower() : ext;
}

QString getFileExtension(const QFileInfo& info, bool lowerCase) {
    return getFileExtension(info.absoluteFilePath(), lowerCase);
}

// Returns -1 for a missing file, which keeps it apart from an empty one with length 0.
qint64 getFileLength(const QString& path) {
    if (path.isEmpty()) return -1;
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

QString getPureFilename(const QString& path) { return QFileInfo(path).fileName(); }

QString getRelPath(const QString& dir, const QString& path) {
    return QDir(dir).relativeFilePath(path);
}

QString getTmpFilename(const QString& name) {
    if (name.isEmpty()) return QDir::tempPath();
    return QDir::toNativeSeparators(QDir::tempPath() + QLatin1Char('/') + name);
}

// Replaces the middle by dots: /home/user/docs/file.txt becomes /home/.../file.txt. maxLength only
// decides whether to shorten, so the result may still be longer than that.
QString shortenFilePath(const QString& path, int maxLength) {
    if (path.size() <= maxLength) return path;
    QChar sep = QLatin1Char('/');
    // The search starts at 1 so that a leading separator does not count as the end of the first
    // folder.
    int first = path.indexOf(sep, 1);
    if (first < 0) {
        sep = QLatin1Char('\\');
        first = path.indexOf(sep, 1);
    }
    if (first < 0) return path;
    int last = path.lastIndexOf(QLatin1Char('/'));
    if (last < 0) last = path.lastIndexOf(QLatin1Char('\\'));
    return path.left(first) + sep + QStringLiteral("...") + path.mid(last);
}

QString shortenFilePath(const QFileInfo& info, int maxLength) {
    return shortenFilePath(ensureNativePath(info.absoluteFilePath()), maxLength);
}

QString readAsciiFile(const QString& path) {
    logDebugF("vek::readAsciiFile, strFile:'$'", path);
    QByteArray bytes;
    if (!readRegularFile(path, bytes)) {
        logErrorF("vek::readAsciiFile, '$' open problem", path);
        return QString();
    }
    // Text ends at the first zero byte, as in a C string; readAsciiFileByteArray keeps such bytes
    // and what follows.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

QByteArray readAsciiFileByteArray(const QString& path) {
    logInfoF("vek::readAsciiFileByteArray, strFile:'$'", path);
    QByteArray bytes;
    if (!readRegularFile(path, bytes)) {
        logErrorF("vek::readAsciiFileByteArray, '$' open problem", path);
        return QByteArray();
    }
    return bytes;
}

// Judges by the extension alone, in any case, and never opens the file.
bool canBe_QImage(const QString& path) {
    if (path.isEmpty()) {
        logWarningF("::canBe_QImage, strPath == ''");
        return false;
    }
    static const char* const imageExtensions[] = {"jpg", "jpeg", "png", "ico", "gif", "bmp", "svg"};
    const QString ext = getFileExtension(path, true);
    for (const char* e : imageExtensions) {
        if (ext == QLatin1String(e)) return true;
    }
    return false;
}

bool canBe_QImage(const QFileInfo& info) { return canBe_QImage(info.absoluteFilePath()); }

// Changes the environment of this process, which programs started later inherit by default. The
// version below fills only the given env.
void fileInfo_to_env(const QFileInfo& info) {
    // UTF-8 file-name bytes, so any name reaches the program intact.
    for (const EnvEntry& e : fileEnvEntries(info)) qputenv(e.name, QFile::encodeName(e.value));
}

void fileInfo_to_env(const QFileInfo& info, QProcessEnvironment& env) {
    for (const EnvEntry& e : fileEnvEntries(info)) env.insert(QLatin1String(e.name), e.value);
}

void fileInfo_env_show(unsigned indent) {
    logDebugF(indent, "G_PATH:'$'", getEnv(QStringLiteral("G_PATH")));
    logDebugF(indent, "G_DIR:'$'", getEnv(QStringLiteral("G_DIR")));
    logDebugF(indent, "G_FILE:'$'", getEnv(QStringLiteral("G_FILE")));
    logDebugF(indent, "G_SUFFIX:'$'", getEnv(QStringLiteral("G_SUFFIX")));
    logDebugF(indent, "G_BASE:'$'", getEnv(QStringLiteral("G_BASE")));
}

namespace {
QString& applicationNameStore() {
    static QString name;  // written once at start, before other threads run
    return name;
}
}  // namespace

void set_application_name(const char* programPathUtf8) {
    if (programPathUtf8 == nullptr) return;
    const QString file = QFileInfo(QString::fromUtf8(programPathUtf8)).fileName();
    // Keeps the part before the first dot, so /usr/bin/tool.v2.bin gives tool. If nothing is left,
    // application_name falls back to the name known to Qt.
    applicationNameStore() = file.section(QLatin1Char('.'), 0, 0);
}

QString application_name() {
    const QString& name = applicationNameStore();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

QString get_last_error_message() {
    // errno is fetched first because later calls may overwrite it.
    const int err = platform::lastErrno();
    const QString text = getLastErrorMessage();
    if (text.isEmpty()) return xprintF("errno:$", err);
    return xprintF("errno:$ => $", err, text);
}

// Counts up the number at the end of a text: img007 with 3 digits becomes img008, and abc without
// a number becomes abc001. Text made only of digits, or digits outside 1 to 6, returns the text
// unchanged.
QString get_string_number(const QString& text, unsigned digits) {
    int cut = text.size();
    while (cut > 0 && text.at(cut - 1).isDigit()) --cut;
    if (text.isEmpty() || cut == 0) return text;
    if (digits < 1 || digits > 6) return text;
    const QString run = text.mid(cut);
    bool ok = false;
    const int value = run.toInt(&ok, 10);
    // 64-bit, so a run of INT_MAX counts on to 2147483648 instead of overflowing.
    const qint64 next = ok ? qint64(value) + 1 : 1;
    // The width is a minimum filled with zeros, so img999 with 3 digits grows to img1000.
    return text.left(cut) +
           QStringLiteral("%1").arg(next, static_cast<int>(digits), 10, QLatin1Char('0'));
}

void show_debug_locations() {
    const struct {
        const char* label;
        QStandardPaths::StandardLocation location;
    } rows[] = {{"DataLocation         ", QStandardPaths::AppLocalDataLocation},
                {"AppDataLocation      ", QStandardPaths::AppDataLocation},
                {"ApplicationsLocation ", QStandardPaths::ApplicationsLocation},
                {"AppConfigLocation    ", QStandardPaths::AppConfigLocation},
                {"AppLocalDataLocation ", QStandardPaths::AppLocalDataLocation}};
    Logger::printToCout(QStringLiteral("home                 '") + QDir::homePath() +
                        QLatin1Char('\''));
    // writableLocation gives an empty text where no location can be determined; the quotes make
    // that visible.
    for (const auto& row : rows) {
        Logger::printToCout(QLatin1String(row.label) + QLatin1Char('\'') +
                            QStandardPaths::writableLocation(row.location) + QLatin1Char('\''));
    }
}

}  // namespace vek

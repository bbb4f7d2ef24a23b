#include "vek/UndecodableNames.h"

#include "PlatformPrivate.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

namespace vek {

namespace {

enum class Kind { Folder, File, Other };

// What the entry leads to, links followed as the toolkit's listing does; a dangling link or an
// entry that cannot be examined counts as a system entry there too.
Kind kindOf(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) != 0) return Kind::Other;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

bool wanted(Kind kind, QDir::Filters filters) {
    switch (kind) {
    case Kind::Folder: return (filters & (QDir::Dirs | QDir::AllDirs)) != 0;
    case Kind::File: return (filters & QDir::Files) != 0;
    case Kind::Other: return (filters & QDir::System) != 0;
    }
    return false;
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Everything beneath a folder reached only through its raw name. Links are counted, not
// followed: a link back up would make the count endless. False when stopped before the end.
bool countInside(const QByteArray& folder, bool hidden, UndecodableEntry& e,
                 const std::function<bool()>& stop) {
    std::vector<QByteArray> pending{folder};
    while (!pending.empty()) {
        if (stop && stop()) return false;
        QByteArray path = pending.back();
        pending.pop_back();
        DIR* dir = ::opendir(path.constData());
        if (dir == nullptr) continue;
        path += '/';
        while (const dirent* entry = ::readdir(dir)) {
            if (isDotOrDotDot(entry->d_name)) continue;
            if (entry->d_name[0] == '.' && !hidden) continue;
            const QByteArray child = path + entry->d_name;
            struct stat st;
            if (::lstat(child.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
                ++e.foldersInside;
                pending.push_back(child);
            } else {
                ++e.filesInside;
            }
        }
        ::closedir(dir);
    }
    return true;
}

// What was said already: a listing met again (another view, another filter, a refresh) says
// nothing new; a change is said. Per folder each name with what was said of it, a problem per
// unreadable path.
std::mutex saidMutex;
std::map<QString, std::map<QByteArray, QString>> saidNames;
std::map<QString, QString> saidProblems;

struct Said {
    QByteArray name;
    QString text;
    bool counted;  // a name said without its count is not said again for that
};

void sayNames(const QString& folder, const std::vector<Said>& items) {
    QStringList fresh;
    {
        std::lock_guard<std::mutex> lock(saidMutex);
        std::map<QByteArray, QString>& said = saidNames[folder];
        for (const Said& item : items) {
            const auto it = said.find(item.name);
            if (it != said.end() && (!item.counted || it->second == item.text)) continue;
            said[item.name] = item.text;
            fresh << item.text;
        }
    }
    if (fresh.isEmpty()) return;
    logWarningF(QStringLiteral("Name not readable as text, left out: %1 in '%2'")
                    .arg(fresh.join(QStringLiteral(", ")), folder));
}

QString problemText(int error) {
    const QString text = platform::errnoText(error);
    return text.isEmpty() ? QStringLiteral("errno %1").arg(error) : text;
}

std::vector<UndecodableEntry> listUndecodable(const QString& folder, QDir::Filters filters,
                                              const std::function<bool()>* stop, int* error) {
    if (error != nullptr) *error = 0;
    std::vector<UndecodableEntry> found;
    if (folder.isEmpty()) return found;
    QByteArray base = QFile::encodeName(folder);
    DIR* dir = ::opendir(base.constData());
    if (dir == nullptr) {
        const int why = errno;
        // Gone meanwhile, or never a folder: nothing of it is left out.
        if (why == ENOENT || why == ENOTDIR) return found;
        if (error != nullptr) *error = why;
        warnNotReadable(folder, problemText(why));
        return found;
    }
    warnNotReadable(folder, QString());
    if (!base.endsWith('/')) base += '/';
    while (const dirent* entry = ::readdir(dir)) {
        // ASCII always decodes: most names need no more than this look.
        bool ascii = true;
        for (const char* c = entry->d_name; *c != '\0' && ascii; ++c)
            ascii = static_cast<unsigned char>(*c) < 0x80;
        if (ascii) continue;
        const QByteArray name(entry->d_name, int(std::strlen(entry->d_name)));
        // The toolkit keeps a name only when its decoded form gives the same bytes back.
        if (QFile::encodeName(QFile::decodeName(name)) == name) continue;
        if (name.startsWith('.') && (filters & QDir::Hidden) == 0) continue;
        const Kind kind = kindOf(base + name);
        if (!wanted(kind, filters)) continue;
        found.push_back(UndecodableEntry{name, kind == Kind::Folder});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const UndecodableEntry& a, const UndecodableEntry& b) { return a.name < b.name; });
    std::vector<Said> said;
    bool stopped = false;
    for (UndecodableEntry& e : found) {
        QString text = QLatin1Char('\'') + escapedName(e.name) + QLatin1Char('\'');
        bool counted = false;
        if (e.folder) {
            if (stop != nullptr && !stopped) {
                stopped = !countInside(base + e.name, (filters & QDir::Hidden) != 0, e, *stop);
                counted = !stopped;
            }
            const qint64 inside = e.foldersInside + e.filesInside;
            text += !counted      ? QStringLiteral(" (folder)")
                    : inside == 1 ? QStringLiteral(" (folder, 1 entry inside)")
                                  : QStringLiteral(" (folder, %1 entries inside)").arg(inside);
        }
        said.push_back(Said{e.name, text, counted});
    }
    if (!said.empty()) sayNames(folder, said);
    return found;
}

}  // namespace

std::vector<UndecodableEntry> undecodableEntries(const QString& folder, QDir::Filters filters,
                                                 int* error) {
    return listUndecodable(folder, filters, nullptr, error);
}

std::vector<UndecodableEntry> undecodableEntriesCounted(const QString& folder,
                                                        QDir::Filters filters,
                                                        const std::function<bool()>& stop,
                                                        int* error) {
    return listUndecodable(folder, filters, &stop, error);
}

QString readProblem(const QString& path) {
    const QByteArray raw = QFile::encodeName(path);
    struct stat st;
    if (::stat(raw.constData(), &st) != 0) return QString();
    if (S_ISDIR(st.st_mode)) {
        DIR* dir = ::opendir(raw.constData());
        if (dir == nullptr) return problemText(errno);
        ::closedir(dir);
        return QString();
    }
    // Non-blocking: a FIFO must not hold the caller; only the permission is asked here.
    const int fd = ::open(raw.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return problemText(errno);
    ::close(fd);
    return QString();
}

void warnNotReadable(const QString& path, const QString& problem) {
    {
        std::lock_guard<std::mutex> lock(saidMutex);
        if (problem.isEmpty()) {
            saidProblems.erase(path);
            return;
        }
        QString& said = saidProblems[path];
        if (said == problem) return;
        said = problem;
    }
    logWarningF(QStringLiteral("Not readable, left out: '%1' (%2)").arg(path, problem));
}

QString escapedName(const QByteArray& name) {
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += QLatin1Char(c);
            continue;
        }
        out += QStringLiteral("\\x");
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0xF]);
    }
    return out;
}

}  // namespace vek

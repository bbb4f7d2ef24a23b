#include "vek/UndecodableNames.h"

#include "vek/inline/Logger_inline.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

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

}  // namespace

std::vector<UndecodableEntry> undecodableEntries(const QString& folder, QDir::Filters filters) {
    std::vector<UndecodableEntry> found;
    if (folder.isEmpty()) return found;
    QByteArray base = QFile::encodeName(folder);
    DIR* dir = ::opendir(base.constData());
    if (dir == nullptr) return found;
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
    for (const UndecodableEntry& e : found)
        logWarningF("Name not readable as text, left out: '$' in '$'", escapedName(e.name), folder);
    return found;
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

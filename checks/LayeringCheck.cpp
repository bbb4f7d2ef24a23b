// Reads the #include lines of the tree and fails on any that breaks the layering written down in
// ARCHITECTURE.md:
//   - a POSIX or Linux system header outside base/srcPlatform/ (test folders may use the system
//     directly to set up their situations);
//   - plind or trovex reaching into base other than through base/include/vek/ (tests may use the
//     shared test support in base/tests/support/);
//   - base including plind or trovex, plind including trovex;
//   - an include between two folders of one deliverable (base, plind, trovex) that the document's
//     lists of folder dependencies do not allow;
//   - a folder dependency in those lists that no include uses any more (the lists say what the
//     code does today, so an edge cut by moving code is forbidden from then on).
// Usage: vek_layering_check SOURCE_DIR   (exit status 0 when the tree keeps to the rules)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string name;
    bool angled = false;
    int line = 0;
};

// Source files relative to the tree's root, with '/' separators.
struct Tree {
    fs::path root;
    std::set<std::string> files;

    bool has(const std::string& rel) const { return files.count(rel) != 0; }
};

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp";
}

void collect(Tree& tree, const std::string& top) {
    const fs::path dir = tree.root / top;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && isSource(it->path())) {
            tree.files.insert(fs::relative(it->path(), tree.root).generic_string());
        }
    }
}

std::vector<Include> readIncludes(const fs::path& file) {
    std::vector<Include> result;
    std::ifstream in(file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::size_t i = text.find_first_not_of(" \t");
        if (i == std::string::npos || text[i] != '#') continue;
        i = text.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
        i = text.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (text[i] != '<' && text[i] != '"')) continue;
        const char close = text[i] == '<' ? '>' : '"';
        const std::size_t end = text.find(close, i + 1);
        if (end == std::string::npos) continue;
        result.push_back({text.substr(i + 1, end - i - 1), close == '>', number});
    }
    return result;
}

std::string normalize(const std::string& rel) {
    return fs::path(rel).lexically_normal().generic_string();
}

std::string dirOf(const std::string& rel) {
    const std::size_t slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// The file an include names: the including file's folder first, then the include folders of all
// deliverables (so a reach into a folder the build does not offer is found too).
std::string resolve(const Tree& tree, const std::string& from, const std::string& name) {
    static const char* const roots[] = {"base/include",
                                        "plind/include",
                                        "base/src",
                                        "base/srcPlatform",
                                        "plind/src",
                                        "trovex/src",
                                        "trovex/srcTesting",
                                        "base/tests/support",
                                        "plind/tests/support",
                                        ""};
    const std::string local = normalize(dirOf(from) + "/" + name);
    if (tree.has(local)) return local;
    for (const char* root : roots) {
        const std::string candidate = normalize(std::string(root) + (*root ? "/" : "") + name);
        if (tree.has(candidate)) return candidate;
    }
    return std::string();
}

bool isPosixHeader(const std::string& name) {
    static const std::set<std::string> headers = {
        "unistd.h",  "fcntl.h",    "pthread.h", "dirent.h",  "dlfcn.h",    "poll.h",
        "termios.h", "pwd.h",      "grp.h",     "spawn.h",   "sched.h",    "semaphore.h",
        "netdb.h",   "syslog.h",   "glob.h",    "fnmatch.h", "langinfo.h", "iconv.h",
        "utime.h",   "execinfo.h", "malloc.h",  "link.h",    "ifaddrs.h",  "mntent.h",
        "libgen.h",  "strings.h",  "signal.h",  "err.h",     "error.h",    "features.h",
        "xlocale.h", "locale.h",   "wordexp.h", "ftw.h",     "aio.h",      "mqueue.h",
        "utmp.h",    "sysexits.h", "elf.h"};
    static const char* const folders[] = {"sys/",  "linux/", "asm/", "netinet/",
                                          "arpa/", "net/",   "bits/"};
    if (headers.count(name) != 0) return true;
    return std::any_of(std::begin(folders), std::end(folders),
                       [&](const char* f) { return startsWith(name, f); });
}

std::string deliverable(const std::string& rel) { return rel.substr(0, rel.find('/')); }

bool isTestFile(const std::string& rel) { return rel.find("/tests/") != std::string::npos; }

// ---- folders -----------------------------------------------------------------------------------

std::vector<std::string> splitPath(const std::string& rel) {
    std::vector<std::string> parts;
    std::stringstream stream(rel);
    for (std::string part; std::getline(stream, part, '/');) parts.push_back(part);
    return parts;
}

// The folder an implementation file belongs to, or "" for files outside the folder rules.
//   base:   "srcPlatform", or the path under base/src cut to its first level ("math", "find") or,
//           under tools/, to two ("tools/log");
//   plind:  "plind/" and the first level under plind/src ("plind/xtools");
//   trovex: "trovex/" and the first level under trovex/src ("trovex/find"), or
//           "trovex/srcTesting/" and the first level under trovex/srcTesting.
std::string folderOfImplementation(const std::string& rel) {
    if (startsWith(rel, "base/srcPlatform/")) return "srcPlatform";
    std::vector<std::string> parts = splitPath(rel);
    parts.pop_back();  // the file name
    if (parts.size() < 2) return std::string();
    if (parts[0] == "base" && parts[1] == "src") {
        if (parts.size() == 2) return "src";
        if (parts[2] == "tools" && parts.size() >= 4) return "tools/" + parts[3];
        return parts[2];
    }
    if (parts.size() < 3) return std::string();
    if (parts[0] == "plind" && parts[1] == "src") return "plind/" + parts[2];
    if (parts[0] == "trovex" && parts[1] == "src") return "trovex/" + parts[2];
    if (parts[0] == "trovex" && parts[1] == "srcTesting") return "trovex/srcTesting/" + parts[2];
    return std::string();
}

bool isImplementation(const std::string& rel) {
    return startsWith(rel, "base/src/") || startsWith(rel, "base/srcPlatform/") ||
           startsWith(rel, "plind/src/") || startsWith(rel, "trovex/src/") ||
           startsWith(rel, "trovex/srcTesting/");
}

// Public headers belong to the folder of their class's implementation (vek/Logger.h and
// vek/inline/Logger_inline.h to the folder of Logger.cpp, vek/plind/KernelGUI.h to the folder of
// KernelGUI.cpp, vek/plind/XTools.h to the folder of XToolsFonts.cpp and its siblings);
// header-only ones form "include" and "plind/include".
class Folders {
public:
    explicit Folders(const Tree& tree) {
        for (const std::string& rel : tree.files) {
            if (!isImplementation(rel)) continue;
            const std::string stem = fs::path(rel).stem().string();
            owners[deliverable(rel)].emplace(stem, folderOfImplementation(rel));  // first in order
        }
    }

    // The folder of a file under the folder rules, or "" (tests, build files, unknown places).
    std::string folderOf(const std::string& rel) const {
        if (isTestFile(rel)) return std::string();
        if (isImplementation(rel)) return folderOfImplementation(rel);
        std::string ownerSet;
        std::string headerOnly;
        if (startsWith(rel, "base/include/")) {
            ownerSet = "base";
            headerOnly = "include";
        } else if (startsWith(rel, "plind/include/")) {
            ownerSet = "plind";
            headerOnly = "plind/include";
        } else {
            return std::string();
        }
        std::string stem = fs::path(rel).stem().string();
        const std::string inlineSuffix = "_inline";
        if (stem.size() > inlineSuffix.size() &&
            stem.compare(stem.size() - inlineSuffix.size(), inlineSuffix.size(), inlineSuffix) == 0)
            stem.resize(stem.size() - inlineSuffix.size());
        const auto set = owners.find(ownerSet);
        if (set == owners.end()) return headerOnly;
        const auto it = set->second.find(stem);
        if (it != set->second.end()) return it->second;
        return splitOwner(set->second, stem, headerOnly);
    }

private:
    // A class whose functions are split over files named after it (XTools.h over
    // XToolsFonts.cpp, XToolsColors.cpp, ...) belongs to their folder when they share one.
    static std::string splitOwner(const std::map<std::string, std::string>& stems,
                                  const std::string& stem, const std::string& headerOnly) {
        std::string folder;
        for (auto it = stems.lower_bound(stem); it != stems.end() && startsWith(it->first, stem);
             ++it) {
            const char next = it->first[stem.size()];
            if (!(next == '_' || (next >= 'A' && next <= 'Z'))) continue;
            if (!folder.empty() && folder != it->second) return headerOnly;
            folder = it->second;
        }
        return folder.empty() ? headerOnly : folder;
    }

    std::map<std::string, std::map<std::string, std::string>> owners;
};

// The lists of folder dependencies: the fenced blocks after the heading "## Folder dependencies"
// (up to the next heading of that level), one line "folder: used folders" per folder; lineOf
// keeps each folder's line in the document.
bool readAllowed(const fs::path& document, std::map<std::string, std::set<std::string>>& allowed,
                 std::map<std::string, int>& lineOf) {
    std::ifstream in(document);
    if (!in) return false;
    std::string line;
    bool inSection = false;
    bool inBlock = false;
    bool found = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!inSection) {
            inSection = startsWith(line, "## Folder dependencies");
            continue;
        }
        if (startsWith(line, "```")) {
            found = found || inBlock;
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock) {
            if (startsWith(line, "## ")) break;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::stringstream words(line.substr(colon + 1));
        const std::string folder = line.substr(0, colon);
        lineOf.emplace(folder, number);
        std::set<std::string>& uses = allowed[folder];
        for (std::string word; words >> word;) uses.insert(word);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vek_layering_check SOURCE_DIR\n";
        return 2;
    }
    Tree tree;
    tree.root = argv[1];
    for (const char* top : {"base", "plind", "trovex"}) collect(tree, top);

    std::map<std::string, std::set<std::string>> allowed;
    std::map<std::string, int> lineOf;
    if (!readAllowed(tree.root / "ARCHITECTURE.md", allowed, lineOf)) {
        std::cerr << "ARCHITECTURE.md: no block of folder dependencies under \"## Folder "
                     "dependencies\"\n";
        return 2;
    }

    const Folders folders(tree);
    int faults = 0;
    auto fault = [&](const std::string& file, int line, const std::string& what) {
        std::cout << file << ":" << line << ": " << what << "\n";
        ++faults;
    };

    std::set<std::string> unknownFolders;
    std::map<std::string, std::set<std::string>> used;
    for (const std::string& rel : tree.files) {
        const std::string from = deliverable(rel);
        const bool test = isTestFile(rel);
        for (const Include& inc : readIncludes(tree.root / rel)) {
            if (inc.angled && isPosixHeader(inc.name)) {
                if (!startsWith(rel, "base/srcPlatform/") && !test)
                    fault(rel, inc.line,
                          "system header <" + inc.name + "> outside base/srcPlatform/");
                continue;
            }
            const std::string target = resolve(tree, rel, inc.name);
            if (target.empty()) continue;  // a header of Qt, the C++ library or another package
            const std::string to = deliverable(target);
            if (from == "base" && to != "base") {
                fault(rel, inc.line, "base includes " + to + ": " + target);
            } else if (from == "plind" && to == "trovex") {
                fault(rel, inc.line, "plind includes trovex: " + target);
            } else if (from != "base" && to == "base" && !startsWith(target, "base/include/") &&
                       !(test && startsWith(target, "base/tests/support/"))) {
                fault(rel, inc.line, from + " reaches past base/include/: " + target);
            } else if (from == to) {
                const std::string a = folders.folderOf(rel);
                const std::string b = folders.folderOf(target);
                if (a.empty() || b.empty() || a == b) continue;
                const auto it = allowed.find(a);
                if (it == allowed.end()) {
                    if (unknownFolders.insert(a).second)
                        fault(rel, inc.line, "folder " + a + " is missing in ARCHITECTURE.md");
                } else if (it->second.count(b) == 0) {
                    fault(rel, inc.line,
                          "folder " + a + " may not use " + b + " (" + target +
                              "); ARCHITECTURE.md lists what it may use");
                } else {
                    used[a].insert(b);
                }
            }
        }
    }
    for (const auto& [folder, uses] : allowed) {
        for (const std::string& b : uses) {
            if (used[folder].count(b) == 0)
                fault("ARCHITECTURE.md", lineOf[folder],
                      "folder " + folder + " lists " + b +
                          ", but none of its includes uses it; take it off the list");
        }
    }
    if (faults != 0) {
        std::cout << faults << " fault(s) in the layering\n";
        return 1;
    }
    std::cout << tree.files.size() << " files keep to the layering\n";
    return 0;
}

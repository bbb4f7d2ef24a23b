#pragma once
// A folder tree of the file system as XML nodes: folders are XNodeDir, files XNodeFile. A
// recursive scan with depth and extension limits, a lazy one-level read, the visible list for
// a tree view, a search with pluggable filters and the mapping of a file name to its path.
// Symbolic-link cycles are cut: a folder already on the chain from the start folder is added
// as a node but not listed again.
#include "vek/AbstractFile.h"
#include "vek/BaseExport.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace vek {

class SearchFilter;
class XNodeDir;
class XNodeFile;

// The node factory of the scan; a derived factory makes derived node classes. Nodes are
// owned by the caller.
class VEK_BASE_EXPORT XDirFileCreator {
public:
    XDirFileCreator() = default;
    virtual ~XDirFileCreator();

    virtual XNodeDir* createNodeDir(const QString& name) const;
    virtual XNodeFile* createNodeFile(const QString& name) const;

    // The one built-in factory of the process.
    static XDirFileCreator creatorStandard;
};

struct VEK_BASE_EXPORT XDirScanParameter {
    // Null: the built-in factory.
    explicit XDirScanParameter(XDirFileCreator* creator = nullptr);

    // Lower-case extensions without the dot; empty takes every file.
    QSet<QString> extensions;
    std::uint32_t countDirs = 0;   // result: folders found, the start folder included
    std::uint32_t countFiles = 0;  // result: files taken
    std::int32_t maxDepth = 1000000;
    bool dirsOnly = false;  // files are not listed; hidden folders are left out
    XDirFileCreator* creator;
};

class VEK_BASE_EXPORT XNodeDir : public AbstractFile {
public:
    XNodeDir();
    ~XNodeDir() override;

    bool isDir() const override { return true; }
    // "[ name]" not read yet, "[+name]:children" collapsed, "[-name]:children" expanded.
    QString toString() const override;
    void show(unsigned int indent) const;

    // The tree under a folder, owned by the caller; the counts go back into the parameter.
    static XNodeDir* scanDir(const QString& path, XDirScanParameter& parameter);
    // Null counters are not reported; a null depth means 1000. The root comes from
    // creatorDirFile, the nodes below from the built-in factory.
    static XNodeDir* scanDir(const QString& path, std::uint32_t* dirCount, std::uint32_t* fileCount,
                             const std::int32_t* depth, bool withFiles,
                             const QSet<QString>& extensions);
    // Reads one level of an existing folder node in place; entries it has already stay.
    static void scanDirSpecial(XNodeDir* folder);

    // Appends the visible nodes below this folder, depth first; nothing when it is collapsed.
    void fillVector(std::vector<AbstractFile*>& list);
    // Offers every node below to the filter, folders before their contents.
    void search(SearchFilter& filter);
    // The absolute path of the file of that name below this folder, or empty. A path that
    // begins with "/" or contains ":" comes back unchanged.
    QString mapToFile(const QString& fileName) const;

    // The factory of the second scanDir form; may be set to another one.
    static XDirFileCreator* creatorDirFile;
};

}  // namespace vek

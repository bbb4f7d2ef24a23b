#pragma once
// Common base of the folder and file nodes of a folder tree: an XML node whose record holds
// "name", "path" (absolute) and, for files, "size", plus display flags for a tree view.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"
#include "vek/XNode.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT AbstractFile : public XNode {
public:
    static constexpr unsigned int FLAG_DIR = 0x2;
    static constexpr unsigned int FLAG_DIR_READ = 0x4;  // the entries have been listed
    static constexpr unsigned int FLAG_COLLAPSED = 0x8;
    static constexpr unsigned int FLAG_MOUSE_HOOVER = 0x10;

    AbstractFile() = default;
    ~AbstractFile() override;

    virtual bool isDir() const { return flags.isFlag(FLAG_DIR); }
    virtual bool isCollapsed() const { return flags.isFlag(FLAG_COLLAPSED); }
    // recursive: the same for every folder below.
    virtual void setCollapsed(bool collapsed, bool recursive);
    virtual bool isDirRead() const { return flags.isFlag(FLAG_DIR_READ); }
    virtual void setDirRead(bool read) { flags.setFlag(FLAG_DIR_READ, read); }
    virtual bool isMouseHoover() const { return flags.isFlag(FLAG_MOUSE_HOOVER); }
    virtual void setMouseHoover(bool hover) { flags.setFlag(FLAG_MOUSE_HOOVER, hover); }

    QString toString() const override;  // the record's text form

    // Empty: the node's own path. ":/..." comes back unchanged, "/..." made absolute, any
    // other text is taken relative to the folder of the node's path.
    QString path(const QString& relative = QString()) const;
    void setPath(const QString& path);
    QString fileName() const;  // the last component of the node's path

    AtomicBits flags;
};

}  // namespace vek

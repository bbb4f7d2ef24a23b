#pragma once
// The user's bookmarked folders, each with a title: one process-wide value tree, kept in the
// file "scandor-bookmarks.bin" beside the configuration file. GUI thread only; callers that
// change the list save it when they want it on disk.
#include <QFileInfo>
#include <QIcon>
#include <QString>

#include <vector>

namespace vek {
class XTree;
}

namespace trovex {

struct Bookmark {
    QString title;
    QString path;
    bool operator==(const Bookmark& o) const { return title == o.title && path == o.path; }
    bool operator!=(const Bookmark& o) const { return !(*this == o); }
};

class Bookmarks {
public:
    using List = std::vector<Bookmark>;

    static vek::XTree& tree();
    static void ini();
    static void load();
    // False when nothing could be written (the reason is logged).
    static bool save();
    static QFileInfo file();

    static bool has_bookmark(const QString& path);
    static Bookmark get_bookmark(const QString& path);
    static void add_bookmark(const Bookmark& bookmark);
    static void set_bookmark(const Bookmark& bookmark);
    static void remove_bookmark(const QString& path);
    static List from_tree();
    static void to_tree(const List& list);
    static QString to_string(const Bookmark& bookmark);
    // The system icon of the path; the missing-file icon when nothing is there any more.
    static QIcon icon(const Bookmark& bookmark);

    static const QString fileName;
};

}  // namespace trovex

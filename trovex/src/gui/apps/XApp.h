#pragma once
// One external program the user can open a file with: a value tree of up to twelve keys, a
// missing key reading as its default. All records live in the process-wide program tree,
// whose key "programs" holds an array of them, kept in "scandor-apps.bin" in the
// configuration folder. GUI thread only.
#include "vek/XTree.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace trovex {

class XApp : public vek::XTree {
public:
    XApp();
    XApp(const XApp& other);
    XApp(XApp&& other) noexcept;
    XApp& operator=(const XApp& other);
    XApp& operator=(XApp&& other) noexcept;
    ~XApp() override;

    QString getTypeAsString() const override;
    QString getType() const override;

    // A new list entry: nine random capitals as name, unused in the program tree, empty texts.
    static XApp create_random();

    QString name(bool expand) const;
    QString title(bool expand) const;
    // The record's program path; the tree's own path() stays reachable beside it.
    using vek::XTree::path;
    QString path(bool expand) const;
    QString iconPath(bool expand) const;
    QString workingDir(bool expand) const;
    QString arguments(bool expand) const;
    QString enviro(bool expand) const;
    QString toolTip(bool expand) const;

    bool isEnabled() const;
    bool isFlagTerminal() const;
    bool isFlagTermWinOpen() const;
    bool isFlagShowOutput() const;
    bool hasArguments() const;
    bool hasName(const QString& text) const;

    void setName(const QString& text);
    void setTitle(const QString& text);
    void setPath(const QString& text);
    void setIconPath(const QString& text);
    void setWorkingDir(const QString& text);
    void setArguments(const QString& text);
    void setEnviro(const QString& text);
    void setToolTip(const QString& text);
    void setFlagEnabled(bool on);
    void setFlagTerminal(bool on);
    void setFlagTermWinOpen(bool on);
    void setFlagShowOutput(bool on);

    using vek::XTree::show;
    void show(unsigned int indent) const;

    // Starts the program for the file last handed to set_file (see XAppRunner.cpp). False,
    // with an ERROR line, when no start can be issued.
    bool on_exec();

    // ---- the file a program is started for ----
    // G_PATH, G_DIR, G_FILE, G_SUFFIX and G_BASE of the file, kept for the expanding getters
    // and for each child's environment; the running process's environment stays untouched.
    static void set_file(const QFileInfo& file);
    static const QProcessEnvironment& file_env();
    // "$(NAME)" replaced by the file's G_* value or else the process environment's; unknown
    // or empty names stay as written.
    static QString expand(const QString& raw);
    // Each complete "$(NAME)" of raw replaced by what the function gives for NAME; the rest,
    // an unfinished "$(" included, stays as written.
    static QString rewrite_placeholders(const QString& raw,
                                        const std::function<QString(const QString&)>& replace);
    // Words of the text: a double-quoted part belongs to its word, blanks and tabs outside
    // quotes separate words; the quotes themselves are dropped.
    static QStringList split_words(const QString& text);

    // ---- the program tree ----
    static vek::XTree& program_tree();
    static void set_program_tree(vek::XTree&& tree);
    static void ini_programs_file();
    static QFileInfo programs_file();
    static bool load_programs();
    static bool save_programs();
    static void reset_programs();
    static vek::XTree copy_programs();
    // Valid until the program tree is next replaced: callers that run later hold a copy.
    static std::vector<XApp*> programs();

    static const QString typeName;
    static const QString fileName;
};

}  // namespace trovex

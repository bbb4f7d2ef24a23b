/*
 * Stores a program record as a tree of named values and keeps the list of records in one shared
 * tree under "programs". Text getters return the stored text or, on request, the text with each
 * $(KEY) looked up first in the environment of the current file and then through getEnv. set_file
 * therefore has to run before an expansion that is meant for a certain file. The shared tree is
 * filled by load_programs, reset_programs or set_program_tree, and save_programs writes it to the
 * file that load_programs reads.
 */
#include "gui/apps/XApp.h"

#include "gui/apps/XType_App.h"
#include "gui/config/DamagedFile.h"

#include "vek/Environment.h"
#include "vek/FileTools.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QRandomGenerator>

namespace trovex {

const QString XApp::typeName = QStringLiteral("XApp");
const QString XApp::fileName = QStringLiteral("scandor-apps.bin");

namespace {

// These keys are the names used in the saved file. Changing one makes the values stored under the
// old name read as missing.
const QString keyPrograms = QStringLiteral("programs");
const QString keyName = QStringLiteral("name");
const QString keyTitle = QStringLiteral("title");
const QString keyPath = QStringLiteral("path");
const QString keyIconPath = QStringLiteral("iconPath");
const QString keyWorkingDir = QStringLiteral("workingDir");
const QString keyArguments = QStringLiteral("arguments");
const QString keyEnviro = QStringLiteral("enviro");
const QString keyToolTip = QStringLiteral("toolTip");
const QString keyEnabled = QStringLiteral("flagEnabled");
const QString keyTerminal = QStringLiteral("flagTerminal");
const QString keyTermWinOpen = QStringLiteral("flagTermWinOpen");
const QString keyShowOutput = QStringLiteral("flagShowOutput");

// Reading a missing key must not add an empty entry to the record.
QString text(const vek::XTree& tree, const QString& key) {
    return tree.containsKey(key) ? tree.get<QString>(key, QString()) : QString();
}

// The default applies only to a missing key; a stored false stays false even where the default is
// true.
bool flag(const vek::XTree& tree, const QString& key, bool defaultValue) {
    return tree.containsKey(key) ? tree.isFlag(key, defaultValue) : defaultValue;
}

// A static inside a function is built on first use, so it does not depend on the order in which
// other files' statics are set up. The path stays empty until ini_programs_file sets it.
QFileInfo& programsFileInfo() {
    static QFileInfo info;
    return info;
}

// Empty until set_file runs; expand then finds values only through getEnv.
QProcessEnvironment& fileEnvironment() {
    static QProcessEnvironment env;
    return env;
}

}  // namespace

XApp::XApp() = default;

// The base starts empty and is filled by copy, which is given the type supporter for this record
// type.
XApp::XApp(const XApp& other) : vek::XTree() { other.copy(*this, XType_App::instance()); }

XApp::XApp(XApp&& other) noexcept : vek::XTree(std::move(other)) {}

XApp& XApp::operator=(const XApp& other) {
    if (this != &other) other.copy(*this, XType_App::instance());
    return *this;
}

// Exchanges the contents instead of clearing first, so the former values of this record go to the
// other one and end with it.
XApp& XApp::operator=(XApp&& other) noexcept {
    if (vek::XObject::is_debug()) vek::logTestF("XApp::operator=, MOVE");
    _swap(other);
    return *this;
}

XApp::~XApp() = default;

QString XApp::getTypeAsString() const { return typeName; }
QString XApp::getType() const { return typeName; }

XApp XApp::create_random() {
    // Drawn from the system's generator, seeded anew every run, and again while a record of
    // the list carries the name.
    QString name;
    // These are the records in use; names that exist only in the copies of an open editor are not
    // compared.
    const std::vector<XApp*> list = programs();
    for (;;) {
        name.clear();
        // bounded(26) gives 0 to 25, so each of the nine letters lies between 'A' and 'Z'.
        for (int i = 0; i < 9; ++i)
            name += QChar('A' + int(QRandomGenerator::global()->bounded(26)));
        bool used = false;
        for (const XApp* app : list) used = used || app->hasName(name);
        if (!used) break;
    }
    // Every text and flag is stored explicitly except "flagEnabled", whose absence reads as
    // enabled.
    XApp app;
    app.setName(name);
    app.setPath(QString());
    app.setIconPath(QString());
    app.setTitle(QString());
    app.setWorkingDir(QString());
    app.setArguments(QString());
    app.setToolTip(QString());
    app.setEnviro(QString());
    app.setFlagTerminal(false);
    app.setFlagTermWinOpen(false);
    app.setFlagShowOutput(false);
    return app;
}

// Defines a getter and setter pair per text key. With exp false the getter returns the text as
// stored, with true the expanded one; a missing key gives an empty text either way. The setter
// stores its text unchanged, placeholders included.
#define XAPP_TEXT(getter, setter, key)        \
    QString XApp::getter(bool exp) const {    \
        const QString raw = text(*this, key); \
        return exp ? expand(raw) : raw;       \
    }                                         \
    void XApp::setter(const QString& text) { setString(key, text); }

XAPP_TEXT(name, setName, keyName)
XAPP_TEXT(title, setTitle, keyTitle)
XAPP_TEXT(path, setPath, keyPath)
XAPP_TEXT(iconPath, setIconPath, keyIconPath)
XAPP_TEXT(workingDir, setWorkingDir, keyWorkingDir)
XAPP_TEXT(arguments, setArguments, keyArguments)
XAPP_TEXT(enviro, setEnviro, keyEnviro)
XAPP_TEXT(toolTip, setToolTip, keyToolTip)
#undef XAPP_TEXT

bool XApp::isEnabled() const { return flag(*this, keyEnabled, true); }
// Missing flags read as false here, whereas a record without "flagEnabled" counts as enabled.
bool XApp::isFlagTerminal() const { return flag(*this, keyTerminal, false); }
bool XApp::isFlagTermWinOpen() const { return flag(*this, keyTermWinOpen, false); }
bool XApp::isFlagShowOutput() const { return flag(*this, keyShowOutput, false); }
// A placeholder without a value stays in the text, so it still counts as an argument.
bool XApp::hasArguments() const { return !arguments(true).isEmpty(); }
// Compares the stored name, so a placeholder in it matches only when written the same way.
bool XApp::hasName(const QString& text) const { return name(false) == text; }

void XApp::setFlagEnabled(bool on) { set<bool>(keyEnabled, on); }
void XApp::setFlagTerminal(bool on) { set<bool>(keyTerminal, on); }
void XApp::setFlagTermWinOpen(bool on) { set<bool>(keyTermWinOpen, on); }
void XApp::setFlagShowOutput(bool on) { set<bool>(keyShowOutput, on); }

void XApp::show(unsigned int indent) const {
    vek::logDebugF(indent, "XApp@$", name(false));
    const unsigned int in = indent + 4;
    vek::logDebugF(in, "title:'$'", title(true));
    vek::logDebugF(in, "path:'$'", path(true));
    vek::logDebugF(in, "icon_path:'$'", iconPath(true));
    vek::logDebugF(in, "is_flag_terminal:'$'", isFlagTerminal());
    vek::logDebugF(in, "is_flag_keep_term_open:'$'", isFlagTermWinOpen());
    vek::logDebugF(in, "is_flag_show_output:'$'", isFlagShowOutput());
    // Names only: the values may be secrets.
    QStringList names;
    // Splits the raw text, since an expanded value with blanks would fall into several words. From
    // A=1 "B=x y" the names A and B remain.
    for (const QString& pair : split_words(enviro(false)))
        names << pair.section(QLatin1Char('='), 0, 0);
    vek::logDebugF(in, "environment:'$'", names.join(QLatin1Char(' ')));
    vek::logDebugF(in, "arguments:'$'", arguments(true));
    vek::logDebugF(in, "working_dir:'$'", workingDir(true));
    vek::logDebugF(in, "toolTip:'$'", toolTip(true));
}

// ---- the file a program is started for --------------------------------------------------

void XApp::set_file(const QFileInfo& file) {
    // Filled aside and then assigned as a whole, so no value of the former file remains.
    QProcessEnvironment env;
    vek::fileInfo_to_env(file, env);
    fileEnvironment() = env;
}

const QProcessEnvironment& XApp::file_env() { return fileEnvironment(); }

// Goes once from left to right and hands each key to replace without its brackets. With X replaced
// by 1, "a$(X)b" becomes "a1b". The replacement is not scanned again, so a value that itself
// contains $(...) cannot start an endless expansion.
QString XApp::rewrite_placeholders(const QString& raw,
                                   const std::function<QString(const QString&)>& replace) {
    QString out;
    out.reserve(raw.size());
    const int n = raw.size();
    int i = 0;
    while (i < n) {
        if (raw.at(i) == QLatin1Char('$') && i + 1 < n && raw.at(i + 1) == QLatin1Char('(')) {
            // The first closing bracket ends the key, so placeholders do not nest: "$(A$(B))" has
            // the key "A$(B" and leaves a ")". Without a closing bracket the "$" is copied like
            // other text.
            const int close = raw.indexOf(QLatin1Char(')'), i + 2);
            if (close > 0) {
                out += replace(raw.mid(i + 2, close - i - 2));
                i = close + 1;
                continue;
            }
        }
        out += raw.at(i);
        ++i;
    }
    return out;
}

QString XApp::expand(const QString& raw) {
    return rewrite_placeholders(raw, [](const QString& key) {
        QString value = fileEnvironment().value(key);
        // A key the file environment holds with an empty value is not looked up further, so a
        // variable of the same name elsewhere cannot take its place.
        if (value.isEmpty() && !fileEnvironment().contains(key)) value = vek::getEnv(key);
        // An empty result keeps the placeholder as written, which leaves it visible in the text
        // instead of silently dropping it.
        return value.isEmpty() ? QStringLiteral("$(") + key + QLatin1Char(')') : value;
    });
}

// Splits at blanks and tabs outside double quotes and drops the quotes: a "b c" d gives the words
// a, b c and d. There is no escape for a quote, and an unclosed one reaches to the end of the
// text.
QStringList XApp::split_words(const QString& text) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;  // "" is an empty word of its own
            continue;
        }
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            // Only a started word is added, so leading or repeated blanks give no empty words.
            if (inWord) words << word;
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    // The last word has no blank after it and is added here.
    if (inWord) words << word;
    return words;
}

// ---- the program tree ---------------------------------------------------------------------

vek::XTree& XApp::program_tree() {
    // Empty until a list is loaded, reset or set. Callers get a reference to this one tree, not a
    // copy.
    static vek::XTree tree;
    return tree;
}

// Replaces all records, so pointers obtained from programs() before this call must be fetched
// again.
void XApp::set_program_tree(vek::XTree&& tree) {
    program_tree() = std::move(tree);
    // Comes after the move, when the tree has reached its lasting place.
    program_tree().set_parent_recursive();
}

void XApp::ini_programs_file() {
    programsFileInfo() = vek::XTools::get_absolute_config_file_path(fileName);
}

QFileInfo XApp::programs_file() {
    if (programsFileInfo().filePath().isEmpty()) ini_programs_file();
    // A new QFileInfo each time: the kept one may hold cached file facts, while exists() on a new
    // one asks the disk.
    return QFileInfo(programsFileInfo().absoluteFilePath());
}

// False when the file is absent, is no regular file or cannot be read; the list in use is then
// unchanged, and the caller decides about a default.
bool XApp::load_programs() {
    const QFileInfo info = programs_file();
    if (!info.exists()) return false;
    // Only a regular file is read: a folder or a pipe in its place would fail or block.
    if (!info.isFile()) {
        vek::logWarningF("XApp::load_programs, '$' is no regular file, not read",
                         info.absoluteFilePath());
        return false;
    }
    // Read into a tree of its own, so a failure halfway cannot spoil the list in use.
    vek::XTree loaded;
    if (!loaded.load_from_compressed_file(info, XType_App::instance())) {
        // Kept aside, so the save of the default list cannot silently replace it.
        set_aside_damaged(info, "XApp::load_programs");
        return false;
    }
    set_program_tree(std::move(loaded));
    return true;
}

bool XApp::save_programs() {
    return program_tree().save_as_compressed_file(programs_file(), XType_App::instance());
}

// Puts a list with a single default record in use. It changes memory only; the file stays as it is
// until save_programs.
void XApp::reset_programs() {
    vek::XTree tree;
    vek::XTreeArray array;
    // The pointer leads into the array, so the record is filled before the array is moved into the
    // value below.
    XApp* app = array.createArray<XApp>(1);
    app->setName(QStringLiteral("notepad"));
    app->setPath(QStringLiteral("xdg-open"));
    app->setTitle(QStringLiteral("Default program"));
    app->setFlagTerminal(false);
    // Stored as a placeholder, so it is resolved for the file that is current when the arguments
    // are read, not for the one current now.
    app->setArguments(QStringLiteral("$(G_PATH)"));
    app->setToolTip(QStringLiteral("Opens the file with the desktop's default program"));
    vek::XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()[keyPrograms] = std::move(value);
    set_program_tree(std::move(tree));
    program_tree().show(vek::XTypeSupporter::basicTypes(), 0, QStringLiteral("programs"), false,
                        -1);
}

// Gives the caller a tree of its own, which can be changed without touching the records in use.
vek::XTree XApp::copy_programs() {
    vek::XTree copy;
    program_tree().copy(copy, XType_App::instance());
    copy.set_parent_recursive();
    return copy;
}

// The pointers lead into the shared tree, which keeps ownership: do not delete them or hold them
// across set_program_tree. A missing key, a value that is no array and a null array all give an
// empty list, so callers can loop without a check.
std::vector<XApp*> XApp::programs() {
    vek::XTree& tree = program_tree();
    if (!tree.containsKey(keyPrograms)) return {};
    const vek::XVal& value = tree.getVal(keyPrograms);
    if (!value.isArray()) return {};
    const vek::XTreeArray* array = value.as<vek::XTreeArray>();
    if (array == nullptr) return {};
    return array->getPointers<XApp>();
}

}  // namespace trovex

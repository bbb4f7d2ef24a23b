// Translation of the English texts through the language file held as a node tree.
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Vekron.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <set>

namespace vek {

// The parsed language tree, shared by the lookups and null until one of them needs it. Once it is
// set it is used as it is, so the path and the choice of source count only before the first load.
XNode* XTools::nGUI = nullptr;
// Code of the language that xt() and xtLoaded() translate into. It is compared with the type of a
// message's child nodes.
QString XTools::lang = QStringLiteral("en");

namespace {

// A static inside a function is built on first use, so code that runs during static initialisation
// in another file can already set the path.
QString& strLangPath() {
    static QString path;
    return path;
}

// A node of this type holds one child per language; the child's type is the language code and its
// text the wording.
const QString typeMessage = QStringLiteral("Message");
const QString typeEnglish = QStringLiteral("en");

// Drops CR and the whitespace after each line feed (so blank lines collapse as well).
QString normalised(const QString& text) {
    // Example: "a", CR, LF, two spaces, "b", LF, LF, "c" becomes "a", LF, "b", LF, "c". Whitespace
    // at the very start of the text is kept, because no line feed precedes it.
    QString out;
    out.reserve(text.size());
    bool afterLineFeed = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r')) continue;
        if (afterLineFeed && c.isSpace()) continue;
        out += c;
        // Updated only for characters that are kept. Skipped whitespace leaves the flag set, so a
        // whole run after a line feed goes and not just its first character.
        afterLineFeed = c == QLatin1Char('\n');
    }
    return out;
}

// The first match wins. The node must not be null, and the returned pointer still belongs to the
// tree.
const XNode* firstChildOfType(const XNode* node, const QString& type) {
    for (const XNode* child : node->children())
        if (child->getType() == type) return child;
    return nullptr;
}

// A language file that cannot be parsed is a programming error of the program.
[[noreturn]] void cannotParse(const char* format, const QString& path) {
    Logger::printToCout(xprintF(format, path));
    std::abort();
}

// Never returns null, because the failure branch ends the program; callers therefore store the
// result unchecked. The format needs one $ for the path.
XNode* parseOrAbort(const char* format) {
    XNode* table = XNode::parseFile(strLangPath());
    if (table == nullptr) cannotParse(format, strLangPath());
    return table;
}

}  // namespace

// Walks the messages in file order and returns the first usable translation. If there is none, the
// key itself is returned, without the clean-up that normalised() gives a translation.
QString xtFromNode(const XNode* node, const QString& key, const QString& code) {
    if (node == nullptr) nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nGUI == NULL"));
    for (const XNode* entry : node->children()) {
        if (entry->getType() != typeMessage) continue;
        const XNode* english = firstChildOfType(entry, typeEnglish);
        if (english == nullptr || !english->isText(key)) continue;
        const XNode* translated = firstChildOfType(entry, code);
        // A missing or empty translation does not end the search, since a later message with the
        // same English text may have one.
        if (translated == nullptr || translated->getText().isEmpty()) continue;
        return normalised(translated->getText());
    }
    return key;
}

// Loads the tree on first use, so a first call may read a file and ends the program if that file
// does not parse. xtLoaded() does not load and returns the key until a tree is there.
QString xt(const QString& key) {
    if (XTools::nGUI == nullptr) XTools::nGUI = parseOrAbort("cannot parse '$'");
    return xtFromNode(XTools::nGUI, key, XTools::lang);
}

QString xtLoaded(const QString& key) {
    return XTools::nGUI != nullptr ? xtFromNode(XTools::nGUI, key, XTools::lang) : key;
}

// The first load decides: once a tree exists, the flag is ignored. With the flag set, the copy in
// the program's folder is tried first.
XNode* XTools::lang_ini(bool preferConfigCopy) {
    if (nGUI != nullptr) return nGUI;
    if (!preferConfigCopy) {
        nGUI = parseOrAbort("cannot parse '$'");
        return nGUI;
    }
    const QString copy = Vekron::get_absolute_dir().absoluteFilePath(QStringLiteral("lang.xml"));
    const QFileInfo info(copy);
    if (info.isFile()) {
        if (XNode* table = XNode::parseFile(copy)) {
            nGUI = table;
            return nGUI;
        }
        // The user's edited file is kept for repair, not overwritten.
        const QString aside =
            copy + QStringLiteral(".damaged-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
        if (QFile::rename(copy, aside)) {
            logWarningF("XTools::lang_ini, <<<$>>> does not parse, moved to <<<$>>>", copy, aside);
        } else {
            logWarningF(
                "XTools::lang_ini, <<<$>>> does not parse and cannot be moved aside, "
                "left as it is",
                copy);
            // Returns without reaching the save below, so the file that could not be moved is not
            // overwritten.
            nGUI = parseOrAbort("*cannot parse '$'");
            return nGUI;
        }
    } else if (info.exists()) {
        // A folder or a device in its place: read the built-in file, replace nothing.
        logWarningF("XTools::lang_ini, <<<$>>> is no regular file", copy);
        nGUI = parseOrAbort("*cannot parse '$'");
        return nGUI;
    }
    // Reached when there is no copy or when a damaged one has been moved aside. The name is then
    // free, and the built-in tree is written there for later runs. A failed write is only logged,
    // because the tree in memory is complete.
    nGUI = parseOrAbort("*cannot parse '$'");
    if (!nGUI->saveNodeToXml(copy, QString())) {
        logWarningF("XTools::lang_ini, <<<$>>> could not be written", copy);
    }
    return nGUI;
}

// A match also makes the code current, so this is no mere query. The comparison is exact: "EN"
// does not match "en". Without a match, lang stays as it was.
bool XTools::is_lang_valid(const QString& code) {
    for (const QString& offered : get_ar_lang()) {
        if (offered == code) {
            lang = code;
            return true;
        }
    }
    return false;
}

bool XTools::set_lang(const QString& code) {
    if (!is_lang_valid(code)) return false;
    lang = code;
    return true;
}

std::vector<QString> XTools::get_ar_lang() {
    // The default must be in place before the parse, which reads the path from the same variable.
    if (strLangPath().isEmpty()) strLangPath() = QStringLiteral(":/lang/lang.xml");
    if (nGUI == nullptr) nGUI = parseOrAbort("cannot parse '$'");
    return get_ar_lang_from_node(nGUI);
}

// Every child type of a message counts as a language, so one translated message is enough to list
// a code. The set removes repeats and sorts the result.
std::vector<QString> XTools::get_ar_lang_from_node(const XNode* node) {
    if (node == nullptr) return {};
    std::set<QString> codes;  // QString's order: UTF-16 code units
    for (const XNode* entry : node->children()) {
        if (entry->getType() != typeMessage) continue;
        for (const XNode* child : entry->children()) codes.insert(child->getType());
    }
    return std::vector<QString>(codes.begin(), codes.end());
}

// Only stores the path. A tree that is already loaded stays in use.
void XTools::set_lang_path(const QString& path) { strLangPath() = path; }

QString XTools::get_lang_path() { return strLangPath(); }

}  // namespace vek

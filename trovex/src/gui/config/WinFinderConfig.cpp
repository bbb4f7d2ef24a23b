/*
 * Loads, saves and logs the finder's settings. The constructor sets defaults, fromNode lays the
 * stored values over them, and toNode writes them back under the same keys, so a key or encoding
 * changed in one must change in the other. Extensions travel as one comma-separated text through
 * ext_to_string and ext_from_string, filter folders as a semicolon-separated text in Base64.
 * Loading also puts built-in lists in place of missing ones and keeps countThreads within 1 to 64.
 */
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XTools.h"

#include "vek/Base64.h"
#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace trovex {

// Globals in one file are initialized in the order of their definition, so this object is
// constructed before kTextFiles below. The constructor therefore must not use kTextFiles.
WinFinderConfig config;

namespace {

const QString kTextFiles = QStringLiteral("TextFiles");

QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// Sorting makes the text independent of the order in which get_text_file_extensions delivers its
// entries. The comma is one of the separators ext_from_string splits at.
QString builtInExtensions() {
    std::vector<QString> list;
    for (const QString& e : vek::PreviewAscii::get_text_file_extensions()) list.push_back(e);
    std::sort(list.begin(), list.end());
    QStringList joined;
    for (const QString& e : list) joined << e;
    return joined.join(QLatin1Char(','));
}

}  // namespace

// Leaves ext and filter empty until fromNode fills them. The thread count and the home folder set
// here stay in force when the record lacks those keys.
WinFinderConfig::WinFinderConfig()
    : countThreads(vek::count_hardware_threads(8)), sStartFolder(QDir::homePath()) {}

WinFinderConfig::FolderSet WinFinderConfig::default_filter() {
    // The kernel's pseudo file systems: nothing a user searches for, and slow or endless to walk.
    FolderSet set;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"}) {
        const QFileInfo info(QString::fromLatin1(folder));
        // Folders that do not exist are left out, so the result can be an empty set.
        if (info.exists()) set.insert(info);
    }
    return set;
}

// Splits at commas and spaces only, collects the pieces in a local set and replaces ext only if
// there is at least one. For example "cpp, h,,cpp" gives cpp and h: empty pieces are skipped and
// the set drops the duplicate. A text such as ", ," returns false and leaves ext as it was.
bool WinFinderConfig::ext_from_string(const QString& text) {
    ExtSet parsed;
    QString piece;
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ')) {
            if (!piece.isEmpty()) parsed.insert(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator behind it, so the loop has not stored it yet.
    if (!piece.isEmpty()) parsed.insert(piece);
    if (parsed.empty()) {
        vek::logErrorF("WinFinderConfig::ext_from_string, EMPTY");
        return false;
    }
    ext = std::move(parsed);
    return true;
}

// Unsorted output follows the hash set's order, which is unspecified; pass true where the order
// matters. With h and cpp in the set, sorting builds "cpp,h," and the last comma is cut off. An
// empty set gives an empty text, for which fromNode loads the built-in list.
QString WinFinderConfig::ext_to_string(bool sorted) const {
    std::vector<QString> list(ext.begin(), ext.end());
    if (sorted) std::sort(list.begin(), list.end());
    QString out;
    for (const QString& e : list) out += e + QLatin1Char(',');
    if (out.endsWith(QLatin1Char(','))) out.chop(1);
    return out;
}

void WinFinderConfig::fromNode(vek::XNode* nConfig) {
    if (nConfig == nullptr) VEK_NULL_FATAL("nConfig == NULL");
    vek::XNode* nText = nConfig->getCreateNode(kTextFiles, QString());
    QString textExt = nText->getString(QStringLiteral("ext"), QString());
    if (textExt.isEmpty()) textExt = builtInExtensions();
    // A stored text of separators only names no extension either: the built-in list, as for
    // an empty text, rather than a run without text files.
    if (!ext_from_string(textExt) && ext.empty()) ext_from_string(builtInExtensions());

    // A literal fallback, as here, overwrites the field when the key is missing, while a member
    // such as flagUseFilter below keeps the value the object already had. Loading into a used
    // object can therefore differ from loading into a new one.
    flagUseRootFolder = nConfig->getBool(QStringLiteral("flagUseRootFolder"), false);
    sRootFolder = nConfig->getBase64String(QStringLiteral("root"), QString());
    flagUseFilter = nConfig->getBool(QStringLiteral("flagUseFilter"), flagUseFilter);
    flagTreeDirOnly = nConfig->getBool(QStringLiteral("flagTreeDirOnly"), false);
    flagTreeDateSize = nConfig->getBool(QStringLiteral("flagTreeDateSize"), false);
    flagTreeMouseOverInfo = nConfig->getBool(QStringLiteral("flagTreeMouseOverInfo"), true);
    flagRuler = nConfig->getBool(QStringLiteral("flagRuler"), flagRuler);
    flagAutoWrap = nConfig->getBool(QStringLiteral("flagAutoWrap"), flagAutoWrap);
    flagStatusBar = nConfig->getBool(QStringLiteral("flagStatusBar"), flagStatusBar);
    flagConfirmQuit = nConfig->getBool(QStringLiteral("flagConfirmQuit"), flagConfirmQuit);
    flag_trx_read_only = nConfig->getBool(QStringLiteral("flag_trx_read_only"), flag_trx_read_only);
    flagPropAutoLoad = nConfig->getBool(QStringLiteral("flagPropAutoLoad"), flagPropAutoLoad);
    // The field has 64 bits but the record keeps 32, so values up to 4294967295 make the round
    // trip.
    max_file_size_auto_calc_checksums =
        nConfig->getUInt(QStringLiteral("max_file_size_auto_calc_checksums"),
                         static_cast<quint32>(max_file_size_auto_calc_checksums));
    filterBits = nConfig->getUInt(QStringLiteral("filterBits"), filterBits);
    scope = nConfig->getUInt(QStringLiteral("scope"), scope);
    flagRegEx = nConfig->getBool(QStringLiteral("flagRegEx"), flagRegEx);
    HotkeyCyclePreviews = nConfig->getUInt(QStringLiteral("HotkeyCyclePreviews"), 0x06000000u);

    countThreads = nConfig->getUInt(QStringLiteral("countThreads"), countThreads);
    // One unsigned comparison checks both ends of the range: 0 - 1 wraps to 4294967295 and is
    // rejected, 1 and 64 become 0 and 63 and pass, 65 becomes 64 and is rejected.
    if (countThreads - 1u > 63u) {
        vek::logErrorF("WinFinderConfig::fromNode, countThreads:$, allowed range 1...64, set to 2",
                       countThreads);
        countThreads = 2;
    }

    fontSizeHexView = nConfig->getUInt(QStringLiteral("fontSizeHexView"), 14u);
    fontSize = nConfig->getUInt(QStringLiteral("fontSize"), fontSize);

    const QString folders = nConfig->getBase64String(QStringLiteral("filter"), QString());
    FolderSet parsed;
    for (const QString& piece : folders.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parsed.insert(QFileInfo(piece));
    // An empty filter does not survive a save and load: toNode writes an empty text for it, and
    // the default folders take its place here.
    filter = parsed.empty() ? default_filter() : std::move(parsed);

    flagUseStartFolder = nConfig->getBool(QStringLiteral("flagUseStartFolder"), false);
    sStartFolder = nConfig->getBase64String(QStringLiteral("startFolder"), sStartFolder);
    li_pos = nConfig->hasAttribute(QStringLiteral("li_pos"))
                 ? nConfig->getInt(QStringLiteral("li_pos"), 1)
                 : 1;
}

void WinFinderConfig::toNode(vek::XNode* nConfig) const {
    if (nConfig == nullptr) VEK_NULL_FATAL("nConfig == NULL");
    nConfig->getCreateNode(kTextFiles, QString())
        ->setString(QStringLiteral("ext"), ext_to_string(false));
    nConfig->setBase64String(QStringLiteral("root"), sRootFolder);
    nConfig->setBool(QStringLiteral("flagUseRootFolder"), flagUseRootFolder);
    nConfig->setBool(QStringLiteral("flagUseFilter"), flagUseFilter);
    nConfig->setBool(QStringLiteral("flagTreeDirOnly"), flagTreeDirOnly);
    nConfig->setBool(QStringLiteral("flagTreeDateSize"), flagTreeDateSize);
    nConfig->setBool(QStringLiteral("flagTreeMouseOverInfo"), flagTreeMouseOverInfo);
    nConfig->setBool(QStringLiteral("flagRuler"), flagRuler);
    nConfig->setBool(QStringLiteral("flagAutoWrap"), flagAutoWrap);
    nConfig->setBool(QStringLiteral("flagStatusBar"), flagStatusBar);
    nConfig->setBool(QStringLiteral("flagConfirmQuit"), flagConfirmQuit);
    nConfig->setBool(QStringLiteral("flag_trx_read_only"), flag_trx_read_only);
    nConfig->setBool(QStringLiteral("flagPropAutoLoad"), flagPropAutoLoad);
    nConfig->setUInt(QStringLiteral("max_file_size_auto_calc_checksums"),
                     static_cast<quint32>(max_file_size_auto_calc_checksums));
    nConfig->setUInt(QStringLiteral("filterBits"), filterBits);
    nConfig->setUInt(QStringLiteral("scope"), scope);
    nConfig->setBool(QStringLiteral("flagRegEx"), flagRegEx);
    nConfig->setUInt(QStringLiteral("HotkeyCyclePreviews"), HotkeyCyclePreviews);
    nConfig->setUInt(QStringLiteral("countThreads"), countThreads);
    nConfig->setUInt(QStringLiteral("fontSizeHexView"), fontSizeHexView);
    nConfig->setUInt(QStringLiteral("fontSize"), fontSize);
    QString folders;
    // Absolute paths keep the record independent of the working directory at the next start.
    for (const QFileInfo& f : filter) folders += f.absoluteFilePath() + QLatin1Char(';');
    // Drops the last semicolon, so "/proc;/sys;" becomes "/proc;/sys". Without folders the text is
    // empty and chop leaves it empty.
    folders.chop(1);
    nConfig->setBase64String(QStringLiteral("filter"), folders);
    nConfig->setBool(QStringLiteral("flagUseStartFolder"), flagUseStartFolder);
    nConfig->setBase64String(QStringLiteral("startFolder"), sStartFolder);
    nConfig->setInt(QStringLiteral("li_pos"), li_pos);
}

// Logs a selection of the fields: flagRegEx and flagUseFilter, for example, do not appear, which
// says nothing about their values. XTools::lang is logged too, although it is not a member of this
// class.
void WinFinderConfig::show(unsigned int indent) const {
    const unsigned int i4 = indent + 4;
    vek::logDebugF(indent, "WinFinderConfig");
    vek::logDebugF(i4, "countThreads:$", countThreads);
    vek::logDebugF(i4, "ext:$", ext_to_string(false));
    vek::logDebugF(i4, "filter[$]", static_cast<quint64>(filter.size()));
    QString folders;
    for (const QFileInfo& f : filter) folders += f.absoluteFilePath() + QLatin1Char(';');
    vek::logDebugF(indent + 8, folders);
    vek::logDebugF(i4, "fontSize:$", fontSize);
    vek::logDebugF(i4, "li_pos:$", li_pos);
    vek::logDebugF(i4, "flagRuler:$", boolText(flagRuler));
    vek::logDebugF(i4, "flagStatusBar:$", boolText(flagStatusBar));
    vek::logDebugF(i4, "flagConfirmQuit:$", boolText(flagConfirmQuit));
    vek::logDebugF(i4, "flag_trx_read_only:$", boolText(flag_trx_read_only));
    vek::logDebugF(i4, "flagUseStartFolder:$", boolText(flagUseStartFolder));
    vek::logDebugF(i4, "sStartFolder:$", sStartFolder);
    vek::logDebugF(i4, "flagUseRootFolder:$", boolText(flagUseRootFolder));
    vek::logDebugF(i4, "sRootFolder:$", sRootFolder);
    vek::logDebugF(i4, "flagTreeDateSize:$", boolText(flagTreeDateSize));
    vek::logDebugF(i4, "flagTreeDirOnly:$", boolText(flagTreeDirOnly));
    vek::logDebugF(i4, "flagTreeMouseOverInfo:$", boolText(flagTreeMouseOverInfo));
    vek::logDebugF(i4, "filterBits:$", filterBits);
    vek::logDebugF(i4, "scope:$", scope);
    vek::logDebugF(i4, "property auto load:$", boolText(flagPropAutoLoad));
    vek::logDebugF(i4, "max size prop auto load:$", max_file_size_auto_calc_checksums);
    vek::logDebugF(i4, "XTools::lang:$", vek::XTools::lang);
    vek::logDebugF(0, "");
}

}  // namespace trovex

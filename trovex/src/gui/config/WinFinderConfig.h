#pragma once
// The finder's own settings, read from and written to the record "Config" below the
// application node. One process-wide instance (`trovex::config`); the configuration dialog
// edits a copy.
#include "vek/QHashString.h"

#include <QFileInfo>
#include <QString>

#include <unordered_set>

namespace vek {
class XNode;
}

namespace trovex {

class WinFinderConfig {
public:
    using ExtSet = std::unordered_set<QString, vek::QHashString>;
    using FolderSet = std::unordered_set<QFileInfo, vek::QHashFileInfo, vek::QEqualFileInfo>;

    WinFinderConfig();
    WinFinderConfig(const WinFinderConfig&) = default;
    WinFinderConfig& operator=(const WinFinderConfig&) = default;
    ~WinFinderConfig() = default;

    // A null record is a broken invariant and ends the process.
    void fromNode(vek::XNode* nConfig);
    void toNode(vek::XNode* nConfig) const;
    void show(unsigned int indent) const;

    QString ext_to_string(bool sorted) const;
    bool ext_from_string(const QString& text);
    static FolderSet default_filter();

    bool flagUseFilter = true;
    bool flagTreeDirOnly = false;
    bool flagTreeDateSize = false;
    bool flagTreeMouseOverInfo = true;
    bool flagDarkTheme = false;  // never stored
    bool flagStatusBar = false;
    bool flagConfirmQuit = false;
    bool flag_trx_read_only = true;
    qint32 li_pos = 1;
    ExtSet ext;
    FolderSet filter;
    quint32 countThreads;
    quint32 filterBits = 32;
    quint32 scope = 1;
    bool flagRegEx = true;
    quint32 fontSizeHexView = 14;
    quint32 fontSize = 14;
    bool flagRuler = true;
    bool flagAutoWrap = false;
    quint32 HotkeyCyclePreviews = 0x06000000;
    bool flagUseStartFolder = true;
    QString sStartFolder;
    bool flagUseRootFolder = false;
    QString sRootFolder;
    bool flagPropAutoLoad = true;
    quint64 max_file_size_auto_calc_checksums = 3;
};

// The program's settings; constructed with defaults before main runs.
extern WinFinderConfig config;

}  // namespace trovex

#pragma once
// File and path helpers: file and folder tests, extensions, folder creation, temporary names,
// whole-file reads, the wildcard match of the folder scan and the G_ variables that describe a
// file to a started program.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QString>

class QFileInfo;
class QProcessEnvironment;

namespace vek {

// "*" stands for any run of characters ("/" included); everything else matches itself,
// ignoring case. A pattern without "*" matches every path that begins with it.
VEK_BASE_EXPORT bool pattern_match_wild_card(const QFileInfo& info, QString pattern);
VEK_BASE_EXPORT bool pattern_match_wild_card(const QString& path, QString pattern);

// True for an existing regular file (a folder, FIFO or device gives false); never logs.
VEK_BASE_EXPORT bool fileExists(const QString& path);
VEK_BASE_EXPORT bool fileExists(const char* pathUtf8);
VEK_BASE_EXPORT bool dirExists(const QString& path);

// flagAll: create the whole path as folders; otherwise the path names a file and its folder
// is created.
VEK_BASE_EXPORT bool mkDirPath(const QString& path, bool flagAll);
VEK_BASE_EXPORT QString ensureNativePath(const QString& path);

VEK_BASE_EXPORT QString getFileExtension(const QString& path, bool lowerCase);
VEK_BASE_EXPORT QString getFileExtension(const QFileInfo& info, bool lowerCase);
VEK_BASE_EXPORT qint64 getFileLength(const QString& path);  // -1 when missing
VEK_BASE_EXPORT QString getPureFilename(const QString& path);
VEK_BASE_EXPORT QString getRelPath(const QString& dir, const QString& path);
// Only builds a name in the temporary folder; files are created with QTemporaryFile.
VEK_BASE_EXPORT QString getTmpFilename(const QString& name);

// A display form of a long path: its first part, "...", and its file name.
VEK_BASE_EXPORT QString shortenFilePath(const QString& path, int maxLength);
VEK_BASE_EXPORT QString shortenFilePath(const QFileInfo& info, int maxLength);

// Whole regular files; empty with an ERROR line when the file cannot be opened.
VEK_BASE_EXPORT QString readAsciiFile(const QString& path);
VEK_BASE_EXPORT QByteArray readAsciiFileByteArray(const QString& path);

VEK_BASE_EXPORT bool canBe_QImage(const QString& path);
VEK_BASE_EXPORT bool canBe_QImage(const QFileInfo& info);

// G_PATH, G_DIR, G_FILE, G_SUFFIX and G_BASE of the file: in the process environment (for
// "$(G_PATH)" expansion), or in the environment of one child process.
VEK_BASE_EXPORT void fileInfo_to_env(const QFileInfo& info);
VEK_BASE_EXPORT void fileInfo_to_env(const QFileInfo& info, QProcessEnvironment& env);
VEK_BASE_EXPORT void fileInfo_env_show(unsigned indent);

VEK_BASE_EXPORT void set_application_name(const char* programPathUtf8);
VEK_BASE_EXPORT QString application_name();

VEK_BASE_EXPORT QString get_last_error_message();

// The text with its trailing number counted up, written with at least digits digits (1-6).
VEK_BASE_EXPORT QString get_string_number(const QString& text, unsigned digits);

VEK_BASE_EXPORT void show_debug_locations();

}  // namespace vek

/*
 * Reads a list of search machines from a text file and opens a chosen one with a search phrase put
 * into its address. The user's copy in the configuration folder is preferred; without it the
 * built-in resource is read and, unless noCopy is set, written there. The bytes are split into
 * lines, and the lines are parsed into entries and separators. An entry builds its address from
 * the phrase and checks it before the desktop opens it.
 */
#include "vek/plind/XSearchMachines.h"

#include "vek/QtConversions.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QDesktopServices>
#include <QFile>
#include <QSaveFile>

namespace vek {

namespace {

const QString configName = QStringLiteral("search_machines.txt");
// Shared by all callers and not locked: set another path before the list is first read.
QString resourceFile = QStringLiteral(":/res/search/search_machines.txt");

// Whole regular files and resources; false when it cannot be read.
bool readBytes(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

void logEntry(unsigned int level, const char* head, const XSearchMachine& machine) {
    logMessageF(level, "$", head);
    logMessageF(level, 4, "Title:'$'", machine.title);
    logMessageF(level, 4, "URL  :'$'", machine.url);
}

}  // namespace

QUrl XSearchMachine::createURL(const QString& phrase) const {
    QString text = url;
    const int dollar = text.indexOf(QLatin1Char('$'));
    if (dollar >= 0) {
        // Encoded so that the phrase stays one value: "c++ & qt" becomes "c%2B%2B%20%26%20qt",
        // where a bare & would start a new parameter. Only the first dollar is a placeholder; an
        // address without one is used as it is.
        text.replace(dollar, 1, QString::fromLatin1(QUrl::toPercentEncoding(phrase)));
    }
    return QUrl(text, QUrl::TolerantMode);
}

bool XSearchMachine::isOpenable(const QUrl& address) {
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool XSearchMachine::trigger_search_machine(const QString& phrase) const {
    logInfoF("XSearchMachines::trigger_search_machine, phrase : '$'", phrase);
    const QUrl address = createURL(phrase);
    if (!address.isValid()) {
        logEntry(LOG_ERROR, "XSearchMachines::trigger_search_machine, URL not valid", *this);
        return false;
    }
    logInfoF("XSearchMachines::trigger_search_machine, url '$'", qt::toString(address));
    // Checked on the finished address, since the text comes from an editable file and the desktop
    // would also start handlers for other schemes.
    if (!isOpenable(address)) {
        logEntry(LOG_ERROR,
                 "XSearchMachines::trigger_search_machine, only http and https addresses with "
                 "a host are opened",
                 *this);
        return false;
    }
    return QDesktopServices::openUrl(address);
}

QString XSearchMachines::resource_file() { return resourceFile; }

void XSearchMachines::set_resource_file(const QString& path) { resourceFile = path; }

// Accepts both line endings and keeps empty lines inside the text: "a\r\n\nb\n" gives "a", "" and
// "b", with no extra line after the last newline.
std::vector<QString> XSearchMachines::split_lines(const QByteArray& bytes) {
    std::vector<QString> lines;
    int start = 0;
    const int n = bytes.size();
    while (start < n) {
        int end = bytes.indexOf('\n', start);
        const int next = end < 0 ? n : end + 1;
        if (end < 0) end = n;
        int length = end - start;
        if (length > 0 && bytes.at(end - 1) == '\r') --length;
        // What lies beyond maxLineBytes is dropped, not carried into the next line.
        lines.push_back(QString::fromUtf8(bytes.constData() + start, qMin(length, maxLineBytes)));
        start = next;
    }
    return lines;
}

XSearchMachines XSearchMachines::parse_lines(const std::vector<QString>& lines) {
    XSearchMachines machines;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A '#' anywhere drops the line, not just at its start, so an address with a fragment
        // cannot be listed.
        if (line.isEmpty() || line.contains(QLatin1Char('#'))) continue;
        // Tested before the comma, so a separator's text may contain one. The address stays empty.
        if (line.startsWith(QLatin1Char('-'))) {
            machines.push_back(XSearchMachine{line, QString()});
            continue;
        }
        const int comma = line.indexOf(QLatin1Char(','));
        // Zero means an empty title, -1 no comma at all; both are logged and skipped, and parsing
        // goes on.
        if (comma <= 0) {
            logErrorF("XSearchMachines::get_search_machines, line '$'", line);
            continue;
        }
        // Split at the first comma only: "A , b,c" gives title "A" and address "b,c".
        machines.push_back(
            XSearchMachine{line.left(comma).trimmed(), line.mid(comma + 1).trimmed()});
    }
    return machines;
}

XSearchMachines XSearchMachines::get_search_machines(bool noCopy) {
    const QFileInfo config = XTools::get_absolute_config_file_path(configName);
    // A folder or device of that name is not a copy.
    const bool inConfig = config.isFile();
    const QString file = inConfig ? config.absoluteFilePath() : resource_file();
    QByteArray bytes;
    if (!readBytes(file, bytes)) {
        logErrorF("XSearchMachines::get_search_machines, SEARCH machines : '$' ?",
                  qt::toString(QFileInfo(file)));
        // An unreadable file yields an empty list; a broken user copy does not fall back to the
        // resource.
        return XSearchMachines();
    }
    const std::vector<QString> lines = split_lines(bytes);
    XSearchMachines machines = parse_lines(lines);
    if (!inConfig && !noCopy) {
        const QFileInfo target =
            XTools::get_absolute_config_file_path(QFileInfo(resource_file()).fileName());
        // Through a temporary file: a full disk leaves no half copy that later reads would
        // prefer.
        QSaveFile copy(target.absoluteFilePath());
        bool written = copy.open(QIODevice::WriteOnly);
        // The raw lines are copied, not the parsed entries, so comments and skipped lines reach
        // the user's file.
        for (const QString& line : lines) {
            if (!written) break;
            written = copy.write(line.toUtf8() + '\n') >= 0;
        }
        // Nothing appears under the target name until commit succeeds. A failure is only logged,
        // as the list itself has already been read.
        if (!written || !copy.commit()) {
            copy.cancelWriting();
            logErrorF("cannot open file for writing '$'", target.absoluteFilePath());
        }
    }
    return machines;
}

void XSearchMachines::show(unsigned int indent) const {
    logInfoF(indent, "$ search machines", size());
    for (const XSearchMachine& machine : *this) {
        if (machine.is_separator()) {
            logInfoF(indent + 4, "SEPARATOR");
        } else {
            logInfoF(indent + 4, "title:<$>", machine.title);
            logInfoF(indent + 4, "url:<$>", machine.url);
        }
        logEmptyLine();
    }
}

}  // namespace vek

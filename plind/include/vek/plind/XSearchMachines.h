#pragma once
// The web search machines of the context menus: a user-editable list of "Title, URL" lines in
// search_machines.txt, copied from the library's resource into the configuration folder on
// first use, and the entry that sends a selected phrase to the system's web browser.
#include "vek/plind/PlindExport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <vector>

namespace vek {

struct VEK_PLIND_EXPORT XSearchMachine {
    QString title;  // a title beginning with "-" marks a menu separator
    QString url;    // its first "$" stands for the phrase

    bool is_separator() const { return title.startsWith(QLatin1Char('-')); }
    // The phrase goes in percent-encoded (UTF-8), so it cannot add query parameters, cut the
    // address with "#" or change host or path; later "$" stay.
    QUrl createURL(const QString& phrase) const;
    // True when the web browser was asked to open the address and accepted it.
    bool trigger_search_machine(const QString& phrase) const;
    // What the desktop may be asked to open: a valid http or https address with a host.
    static bool isOpenable(const QUrl& url);
};

struct VEK_PLIND_EXPORT XSearchMachines : public std::vector<XSearchMachine> {
    // Reads the configuration copy, else the resource (then written as the copy unless
    // noCopy). Every call reads again, so an edited file counts at once.
    static XSearchMachines get_search_machines(bool noCopy);
    static QString resource_file();
    static void set_resource_file(const QString& path);

    // The file's lines: line ends (and a carriage return before them) dropped, each line cut
    // at maxLineBytes bytes, decoded as UTF-8.
    static std::vector<QString> split_lines(const QByteArray& bytes);
    // The entries of the lines in order; a line without a usable comma is logged and skipped.
    static XSearchMachines parse_lines(const std::vector<QString>& lines);

    void show(unsigned int indent) const;

    static constexpr int maxLineBytes = 65535;
};

}  // namespace vek

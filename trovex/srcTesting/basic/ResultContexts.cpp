// The contexts "result_full_Window" and "result_scan_Window": keys, then the result window,
// shown until it is closed. What decides the exit code (keys, the expression) is settled
// before any window opens.
#include "WinResult.h"

#include "gui/config/WinFinderConfig.h"

#include "vek/VekTime.h"
#include "vek/XFilter.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/TestGuiContext.h"

namespace testTrovex {

namespace {

// Searches the files below "open" for the expression "find" and shows the hits. With a key missing
// it returns what showExample gives; an expression that cannot be turned into symbols ends it with
// 4.
int resultFullWindow(vek::KernelGUI& kernel) {
    kernel.addMustHaveKeys(QStringLiteral("open,find"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--open /data/myData --find hallo"), QString());
    const QString open = kernel.getStringExt(QStringLiteral("open"), QString());
    const QString find = kernel.getStringExt(QStringLiteral("find"), QString());
    vek::find::XFilter filter;
    if (!filter.contentFilter.createSymbols(find, false)) {
        vek::logErrorF("WinTextView::onSearch, problems with symbols");
        return 4;
    }
    vek::logDebugF("sDir <<<$>>>", open);
    vek::logDebugF("sFind <<<$>>>", find);
    // Limits the search to the extensions the text preview knows.
    filter.fileFilter.textExtensions = vek::PreviewAscii::get_text_file_extensions();

    // The window is owned here, so it lives through the loop and is destroyed after execute() has
    // returned.
    std::unique_ptr<pd::WinResult> win = pd::buildWindow(kernel, open, filter);
    win->show();
    return kernel.execute();
}

// Lists the files of "dir" that pass the name patterns, without a content search. Just "dir" is
// required; a pattern left out arrives as an empty string and the text-file flag as false.
int resultScanWindow(vek::KernelGUI& kernel) {
    kernel.addMustHaveKeys(QStringLiteral("dir"));
    kernel.addOptionalKeys(QStringLiteral("sPattern,snPattern,flagTextFiles"));
    if (!kernel.checkKeys())
        return kernel.showExample(
            QStringLiteral("--dir /data/myData [--sPattern *bla* --snPattern mist "
                           "--flagTextFiles true]"),
            QString());
    const QString dir = kernel.getStringExt(QStringLiteral("dir"), QString());
    const QString sPattern = kernel.getStringExt(QStringLiteral("sPattern"), QString());
    const QString snPattern = kernel.getStringExt(QStringLiteral("snPattern"), QString());
    const bool flagTextFiles = kernel.isBool(QStringLiteral("flagTextFiles"), false);
    vek::logDebugF("dir <<<$>>>", dir);
    vek::logDebugF("sPattern <<<$>>>", sPattern);
    vek::logDebugF("snPattern <<<$>>>", snPattern);
    vek::logDebugF("flagTextFiles <<<$>>>", flagTextFiles ? "true" : "false");
    // Taken before the settings are read and the window is built, so a duration measured from it
    // includes both.
    const quint64 start = vek::getMicroseconds();

    // The result panel and its previews read the program's settings.
    vek::XNode* record =
        kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("Config"), QString());
    // Fills the program-wide configuration object, which must be done before buildWindow creates
    // what reads it.
    trovex::config.fromNode(record);

    vek::XFileFilter filter;
    // Without the flag the extension list stays as the filter's constructor left it.
    if (flagTextFiles) filter.textExtensions = vek::PreviewAscii::get_text_file_extensions();
    // The second argument tells the two patterns apart: false for sPattern, true for snPattern.
    // The example call above sets "*bla*" with false and "mist" with true.
    filter.setPattern(sPattern, false);
    filter.setPattern(snPattern, true);

    std::unique_ptr<pdScan::WinResult> win = pdScan::buildWindow(kernel, dir, filter, start);
    win->show();
    return kernel.execute();
}

// Registered during static initialisation under the names given on the command line.
vek::TestGuiContextAdder registerFull(&resultFullWindow, QStringLiteral("result_full_Window"),
                                      QString());
vek::TestGuiContextAdder registerScan(&resultScanWindow, QStringLiteral("result_scan_Window"),
                                      QString());

}  // namespace

}  // namespace testTrovex

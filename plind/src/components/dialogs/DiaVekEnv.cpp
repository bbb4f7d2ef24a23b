/*
 * Shows the program path, the command and a table of the environment variables in a modal dialog.
 * The constructor fetches the variables once and environmentPage() turns them into HTML, so the
 * page is a snapshot from the moment of opening. Well-known variables stand out in bold.
 */
#include "vek/plind/DiaVekEnv.h"

#include "vek/Environment.h"
#include "vek/Kernel.h"
#include "vek/StartTestParameter.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"

#include <QStringList>

namespace vek {

namespace {

// The result includes its own double quotes, because the page template writes style=%1 without
// any. The comparison is case-sensitive: "PATH" gets weight 800, "Path" gets 400.
QString cellStyle(const QString& name) {
    static const QStringList bold = {QStringLiteral("PATH"),       QStringLiteral("VEKPATH"),
                                     QStringLiteral("VEKTESTING"), QStringLiteral("USERNAME"),
                                     QStringLiteral("QTDIR"),      QStringLiteral("HOME"),
                                     QStringLiteral("HOMEPATH"),   QStringLiteral("HOMEDRIVE")};
    return QStringLiteral("\"font-size:12px;font-weight:%1;\"")
        .arg(bold.contains(name) ? 800 : 400);
}

}  // namespace

DiaVekEnv::DiaVekEnv(QWidget* parent) : XDialog(parent) {
    XPanel* panel = create_main_panel(Qt::Vertical);
    StartTestParameter params;
    // Without a kernel the default parameters are shown instead of failing.
    if (Kernel::kernel() != nullptr) params = Kernel::kernel()->getStartTestParameter();
    panel->createLabelLineEdit(QStringLiteral("path"), 100, params.program, true);
    panel->createLabelLineEdit(QStringLiteral("cmd"), 100, params.command, true);
    auto* browser = panel->add(new XBrowser(), true);
    browser->setOpenLinks(false);
    browser->setHtml(environmentPage(getEnvironmentMap()));
    createOkRow(this, panel);
}

DiaVekEnv::~DiaVekEnv() = default;

// An empty map still gives a complete page, with a table that has no rows.
QString DiaVekEnv::environmentPage(const QMap<QString, QString>& variables) {
    QString page = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n<body>\n"
        "<table>");
    // QMap keeps its keys in ascending UTF-16 order.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        const QString style = cellStyle(it.key());
        // Escaped: a value is text to read, never markup.
        page += QStringLiteral("<tr><td style=%1>%2</td><td style=%1>%3</td></tr>")
                    .arg(style, it.key().toHtmlEscaped(), it.value().toHtmlEscaped());
    }
    page += QStringLiteral("</table></body>\n</html>\n");
    return page;
}

void DiaVekEnv::show(QWidget* parent) {
    logInfoF("DiaVekEnv::show");
    DiaVekEnv dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Vekron / Environment"));
    dialog.setMinimumSize(500, 680);
    dialog.exec();
}

}  // namespace vek

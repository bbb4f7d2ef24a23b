/*
 * Shows a small card for a file: a heading, the file name and the formatted size, in a rounded
 * grey label with an "about" button below it. The constructor registers the extension and ini()
 * builds the panel and label. Until ini() has run, both pointers are null and widget_preview()
 * returns null. open_file() then replaces the label text for each file and keeps the path, from
 * which file_info() answers.
 */
#include "PreviewXYZ.h"

#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/QtConversions.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"

#include <QColor>
#include <QPointer>
#include <QSizePolicy>

namespace testPlind {
namespace diaSelImageExtendedPlugin_Test {

PreviewXYZ::PreviewXYZ() {
    // Emptied first, so "xyz" is the sole extension whatever the base class put in.
    fileExtensions.clear();
    fileExtensions.insert(QStringLiteral("xyz"));
}

PreviewXYZ::~PreviewXYZ() = default;

QWidget* PreviewXYZ::widget_preview() { return panelPreview; }

QString PreviewXYZ::toString() {
    return name() + QStringLiteral(": can handle '") + file_extentions_as_string() +
           QStringLiteral("' ");
}

void PreviewXYZ::ini() {
    panelPreview = new vek::XPanel(true);
    labelText = panelPreview->createLabel(QStringLiteral("placehoder"), false);
    labelText->setStyleSheet(
        QStringLiteral("background-color:%1;border-width:3; border-radius: 30px; "
                       "border-color:black; border-style:solid;")
            .arg(QColor(Qt::lightGray).name()) +
        QStringLiteral("qproperty-alignment: AlignCenter;font-size:24pt; font-weight:400;"));
    // MinimumExpanding takes the size hint as the lower bound, so the label can grow into spare
    // height but not shrink below its text.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    labelText->setSizePolicy(policy);

    vek::XPanel* row = panelPreview->createPanelHorizontal(false);
    row->createSpacer();
    vek::XButton* about = row->createButton(QStringLiteral("about"), QString());
    *about = [this]() {
        vek::XBox::info(panelPreview, QString(),
                        QStringLiteral("Happy codeZ!\nThis is a Preview example of ") + author() +
                            QStringLiteral("\n\nHappy codeZ!"));
    };
}

bool PreviewXYZ::open_file(const QFileInfo& file) {
    if (is_debug()) vek::logDebugF("PreviewXYZ::open_file, <<<$>>>", vek::qt::toString(file));
    pathCurrent = file.absoluteFilePath();
    const QString text = QStringLiteral("Custom Preview\n") + vek::getPureFilename(pathCurrent) +
                         QLatin1Char('\n') + vek::formatBytes(double(file.size()));
    // open_file may come from a worker thread; the label may be gone by the time the hand-over
    // runs.
    QPointer<vek::XLabel> label(labelText);
    // The text is finished here and captured by value, so the lambda needs neither this object nor
    // the caller's QFileInfo when it runs.
    vek::qt::run_in_Gui_Thread(
        [label, text]() {
            if (label) label->setText(text);
        },
        0);
    return true;
}

}  // namespace diaSelImageExtendedPlugin_Test
}  // namespace testPlind

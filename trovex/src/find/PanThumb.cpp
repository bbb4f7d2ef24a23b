/*
 * Builds a thumbnail tile from a content panel with a glass label above it. set_file() has to come
 * before load(), which does the image work and may run on a pool thread.
 */
#include "find/PanThumb.h"

#include "vek/plind/XElidedLabel.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"

#include <QPointer>

namespace trovex {

PanThumb::PanThumb() {
    setMaximumSize(256, 256);
    setMargins(0, 0, 0, 0);
    panelContent = new vek::XPanel(Qt::Vertical);
    panelContent->setMargins(0, 0, 0, 0);
    panelContent->setSpacing(0);
    panelContent->setName(QStringLiteral("x"));
    panelContent->setGrowable();
    addWidget(panelContent, Qt::AlignLeft | Qt::AlignTop, QPoint(0, 0));
    thumb = panelContent->add(new vek::XThumb(), false);
    if (thumb == nullptr) VEK_NULL_FATAL("component == NULL");
    labelGlass = create_glass_label();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    labelGlass->setSizePolicy(policy);
    // Alpha 0.0 gives the label a fully transparent background, so the thumbnail shows through.
    if (vek::XTools::isVekStyleDark())
        labelGlass->setStyleSheet(QStringLiteral("QLabel{background:rgba(76, 175, 80, 0.0)}"));
}

PanThumb::~PanThumb() = default;

// Adds a new caption label on each call, so a tile is meant to get its file once. Only the width
// of size is used; it replaces the constructor's limit of 256.
void PanThumb::set_file(const QFileInfo& file, const QSize& size) {
    fileInfo = file;
    labelCaption = panelContent->add(new vek::XElidedLabel(), false);
    // The text is set by a posted call, and the tile may be deleted before that runs; the QPointer
    // is null then.
    const QPointer<vek::XElidedLabel> caption(labelCaption);
    const QString text = file.fileName();
    vek::XTools::run_in_gui_thread(
        [caption, text]() {
            if (caption) caption->setText(text);
        },
        0);
    vek::XTools::setFontSize(labelCaption, 9, false);
    labelCaption->setMinimumHeight(50);
    thumb->set_file(file.absoluteFilePath(), static_cast<unsigned int>(size.width()));
    setMinimumWidth(size.width());
    setMaximumWidth(size.width());
}

bool PanThumb::load() {
    if (thumb == nullptr) VEK_NULL_FATAL("thumb == NULL");
    return thumb->work();
}

bool PanThumb::is_directory() const { return thumb != nullptr && thumb->is_directory(); }

}  // namespace trovex

#pragma once
// The framework's text or image label, with fluent setters; and the growable empty spacer.
// The wrapped widgets carry no meta-object of their own, so style sheets with the exact
// toolkit class (".QLabel{...}") reach them.
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QLabel>
#include <QSize>
#include <QString>

class QIcon;
class QPixmap;

namespace vek {

class VEK_PLIND_EXPORT XLabel : public QLabel,
                                public XEventPropagation<XLabel>,
                                public StringSetter<XLabel> {
public:
    explicit XLabel(const QString& text = QString(), const QString& toolTip = QString());
    ~XLabel() override;

    using XEventPropagation<XLabel>::toString;

    int fontSize();
    XLabel* setFontSize(int size);
    // Doubles the weight, at most 100 (the toolkit keeps a weight in 7 bits, so a larger
    // one would read back as a thin font).
    XLabel* setFontBold();
    XLabel* setFontItalic();
    XLabel* setAlignmentCenterHV();
    XLabel* setAlignmentRightV();
    XLabel* setBackground(Qt::GlobalColor color);
    XLabel* setSunken();

    // The icon at 16 x 16; false with a WARN line when it gives no pixmap.
    bool setPixMap16x16(const QString& path);
    bool setPixMap16x16_byIcon(const QIcon& icon);
    // The icon of the image file at the size; false with an ERROR line when it gives none.
    bool setPixMap(const QString& path, const QSize& size);
    void set_pix_map(const QPixmap& pixmap);

    XLabel* set_args(const QString& text, bool growable, bool centred);
    XLabel* set_args(unsigned int width, const QString& text);

protected:
    bool event(QEvent* event) override;
};

// Empty and growable: takes the free space of its layout.
class VEK_PLIND_EXPORT XSpacer : public XLabel {
public:
    XSpacer();
};

}  // namespace vek

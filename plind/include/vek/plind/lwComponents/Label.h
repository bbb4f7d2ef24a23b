#pragma once
// A lightweight text label: its text inside its margins, no border by default.
#include "vek/plind/lwComponents/Component.h"

namespace vek {
namespace LW {

class VEK_PLIND_EXPORT Label : public Component {
public:
    explicit Label(const QString& text = QString());
    ~Label() override;

    QString toString() const override;
    bool eatsMouseEvents() const override { return false; }
    QString type() const override;
    QSize prefSize() override;
    void draw(XPainter& painter) override;
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }

    using Component::setArgs;
    Label* setArgs(const QString& text, const QColor& textColour, const QColor& background);
    Label* setArgs(const QString& text, const QMargins& m);

protected:
    // Fills, outlines and writes the text; fill and text colour are the caller's choice.
    void drawWith(XPainter& painter, const QColor& fill, const QColor& text);
    // "<kind>@name, size:WxH", "<kind> 'text', size:WxH" or "<kind>".
    QString describe(const QString& kind) const;

private:
    QString text_;
};

}  // namespace LW
}  // namespace vek

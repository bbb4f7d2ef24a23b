#pragma once
// The framework's push button: click and checked lists, icons and roll-over styles.
#include "vek/XEventListener.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QColor>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <functional>

class QImage;
class QPixmap;

namespace vek {

class VEK_PLIND_EXPORT XButton : public QPushButton,
                                 public XEventPropagation<XButton>,
                                 public StringSetter<XButton> {
public:
    explicit XButton(const QString& text = QString(), const QString& toolTip = QString());
    ~XButton() override;

    XEventListener<std::function<void()>> listenerClicked;
    // Offered for subscription; the button itself never fires it.
    XEventListener<std::function<void(XButton&)>> listenerClickedButton;
    // After a click of a checkable button, with the checked state.
    XEventListener<std::function<void(bool)>> listenerChecked;

    XButton& operator=(std::function<void()> callback);
    XButton& operator+=(std::function<void()> callback);
    XButton& operator=(std::function<void(XButton&)> callback);
    XButton& operator+=(std::function<void(XButton&)> callback);

    // False values of checkable and checked change nothing.
    XButton* set_args(const QString& text, const QString& toolTip, bool checkable, bool checked);
    XButton* set_args(const QSize& size, const QString& imageFile, const QString& text,
                      const QString& toolTip);
    XButton* set_growable();

    bool setImageIcon(const QString& path, const QSize& size);
    bool setImage(const QImage& image, const QSize& size);
    // Icon size: the given one when its width is above 0, else the pixmap's.
    bool setPixmap(const QPixmap& pixmap, const QSize& size);
    void set_pix_map(const QPixmap& pixmap);
    XButton* setBackground(const QColor& color);
    void setRollOverStyle(const QColor& hover, const QColor& pressed, const QColor& checked);

    virtual void setChecked(bool on);
    virtual bool isChecked() const;
    virtual bool isCheckable() const;

    // "XButton@name, 'text'"
    QString toString() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void clicked_handling();
};

}  // namespace vek

#pragma once
// The one text a widget shows, read and written by generic code; StringSetter<T> reads it with
// the widget's text() and writes it with its setText().
#include "vek/plind/PlindExport.h"

#include <QString>

namespace vek {

class VEK_PLIND_EXPORT BaseGuiString {
public:
    BaseGuiString() = default;
    BaseGuiString(const BaseGuiString&) {}
    BaseGuiString(BaseGuiString&&) {}
    BaseGuiString& operator=(const BaseGuiString&) { return *this; }
    BaseGuiString& operator=(BaseGuiString&&) { return *this; }
    virtual ~BaseGuiString();

    virtual void set_string(const QString& text) = 0;
    virtual QString get_string() = 0;

    // In the calling thread; meant for the GUI thread.
    QString getString() { return get_string(); }
    // Runs set_string in the GUI thread: at once there, posted from any other thread. A
    // widget (QObject) destroyed before the posted call runs is not touched.
    void setString(const QString& text);
};

template <class T>
class StringSetter : public BaseGuiString {
public:
    StringSetter() = default;
    StringSetter(const StringSetter& other) : BaseGuiString(), widget(other.widget) {}
    StringSetter& operator=(const StringSetter& other) {
        widget = other.widget;
        return *this;
    }

    QString get_string() override { return widget != nullptr ? widget->text() : QString(); }
    void set_string(const QString& text) override {
        if (widget != nullptr) widget->setText(text);
    }

protected:
    // Set by the owning widget once its lists are built; null until then.
    T* widget = nullptr;
};

}  // namespace vek

#pragma once
// The framework control dialog: log window, panel frames, debug flag, font scale, language
// and style ("General"), the logger's level mask ("Logger") and the event-filter debug
// settings ("QEvent"). VekControl::showControl runs it and applies what it holds.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"
#include "vek/plind/XProperties.h"
#include "vek/plind/event/XFilterQEvents.h"

#include <QString>

namespace vek {

class PanelLogger;
class PanelQEvents;
class XCheckBox;
class XComboBox;
class XPanel;
class XTabWidget;
template <typename T>
class XTypedComboBox;

class VEK_PLIND_EXPORT XDiaVekControl : public XDialog {
public:
    explicit XDiaVekControl(QWidget* parent);
    ~XDiaVekControl() override;

    QString vekType() const override { return QStringLiteral("XDiaVekControl"); }

    // The bits of the checked Logger boxes; 0 when none is checked.
    unsigned selectedLogMask();
    XFilterQEvents selectedEventFilter();
    // Shows the application event filter's current settings in the QEvent tab.
    void map_event_filter_to_gui();

    XCheckBox* cbLogWindow = nullptr;
    XCheckBox* cbLayout = nullptr;
    XCheckBox* cbDebug = nullptr;
    XComboBox* comboLang = nullptr;
    XComboBox* comboStyle = nullptr;
    XTypedComboBox<unsigned>* comboFontScale = nullptr;
    XProperties<QString> properties;
    XPanel* panel_1_General = nullptr;
    PanelLogger* panel_2_Logger = nullptr;
    PanelQEvents* panel_3_QEvent = nullptr;
    XTabWidget* tabs = nullptr;
};

}  // namespace vek

/*
 * Builds the frameless control dialog, with tabs for general settings, log levels and Qt events
 * above a row with OK and Cancel, and fills it with the current state. The log window box and the
 * language list act at once, whichever button closes the dialog. The other choices stay in the
 * widgets until the caller reads them after exec(), directly or through selectedLogMask() and
 * selectedEventFilter(). The logger panel and the event tab are linked through properties: ticking
 * the QEVENT level enables the tab, unticking it disables the tab.
 */
#include "vek/plind/XDiaVekControl.h"

#include "vek/ExitHandling.h"
#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/VekVersion.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PanelLogger.h"
#include "vek/plind/PanelQEvents.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XSvgWidget.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/inline/XProperties_inline.h"

#include <QFont>
#include <QPalette>

namespace vek {

namespace {

// A row of the General tab: its controls, then a spacer and the greyed description.
XPanel* generalRow(XPanel* tab) { return tab->createPanelHorizontal(false); }

// To be called after the row's controls are in, because it appends at the end. Disabling the label
// is what greys it.
void describe(XPanel* row, const QString& text) {
    row->createSpacer();
    row->createLabel(text, false)->setEnabled(false);
}

// Without a kernel the answer is false, which leaves the boxes that depend on it enabled.
bool commandLineBool(const QString& key) {
    const Kernel* kernel = Kernel::kernel();
    return kernel != nullptr && kernel->isBool(key, false);
}

}  // namespace

XDiaVekControl::XDiaVekControl(QWidget* parent) : XDialog(parent, Qt::FramelessWindowHint) {
    setWindowFlags(windowFlags() | Qt::Dialog);
    setWindowTitle(QStringLiteral("Vek Control"));
    XPanel* panel = create_main_panel(Qt::Vertical);
    panel->setMargins(0, 0, 0, 0);
    panel->setSpacing(0);

    // The frameless dialog draws its own header.
    XPanel* header = panel->createPanelHorizontal(false);
    header->setBackground(Qt::black);
    // The style sheet above names the toolkit class only; the palette reaches this panel.
    QPalette black = header->palette();
    black.setColor(QPalette::Window, Qt::black);
    header->setPalette(black);
    // Qt paints the palette's Window colour behind a plain child widget only with this flag on.
    header->setAutoFillBackground(true);
    header->add(new XSvgWidget(), false)
        ->set_args(QStringLiteral(":/res/icons/vek/vek-white-black.svg"), QSize(32, 32));
    header->createSpacer(Qt::transparent);
    XLabel* title = header->createLabel(QStringLiteral("Vek Control "), false);
    title->setStyleSheet(
        QStringLiteral(".QLabel{color:white;font-size:22px;background-color:transparent;}"));

    tabs = panel->add(new XTabWidget(), true);
    panel_1_General = tabs->addPanel(QStringLiteral("General"), new XPanel(Qt::Vertical));
    panel_2_Logger = new PanelLogger();
    tabs->addPanel(QStringLiteral("Logger"), panel_2_Logger);
    panel_3_QEvent = new PanelQEvents();
    tabs->addPanel(QStringLiteral("QEvent"), panel_3_QEvent);
    // The setup() calls create the boxes, so they have to come before map_event_filter_to_gui() at
    // the end. The logger panel's listeners hold the address of properties, which is a member of
    // this dialog.
    panel_2_Logger->setup(&properties);
    panel_3_QEvent->setup();

    XPanel* row = generalRow(panel_1_General);
    cbLogWindow =
        row->createCheckBox(QStringLiteral("&Log Window"), XLogWindow::isLogShown(), QString());
    cbLogWindow->listenerChecked += [](bool checked) { XLogWindow::showLog(checked, true); };
    describe(row, QStringLiteral("Additional LogWindow - global Hotkey Ctrl + L"));

    row = generalRow(panel_1_General);
    cbLayout =
        row->createCheckBox(QStringLiteral("Lay&out"), XPanel::atomicFlagDrawDebugRect, QString());
    // When VEKDEBUG_DRAW_LAYOUT is true the box still shows the state but cannot be changed;
    // cbDebug below follows the same rule with its own key.
    cbLayout->setEnabled(!commandLineBool(QStringLiteral("VEKDEBUG_DRAW_LAYOUT")));
    describe(row, QStringLiteral("Draw Borders around XPanels"));

    row = generalRow(panel_1_General);
    cbDebug = row->createCheckBox(QStringLiteral("XTools::Debug"), XTools::isDebug(), QString());
    cbDebug->setEnabled(!commandLineBool(QStringLiteral("VEKDEBUG_EVENT")));
    describe(row, QStringLiteral("Set XTools' debug flag"));

    Vekron* root = KernelGUI::kernelGui().getNodeRoot();
    if (root == nullptr)
        nullPointerHandling("plind/src/tools/vekControl/XDiaVekControl", 88,
                            QStringLiteral("nEngine == NULL"));
    row = generalRow(panel_1_General);
    comboFontScale = row->add(new XTypedComboBox<unsigned>(), false);
    // Gives 21 entries, 100, 110 and so on up to 300, with the scale itself as the value that
    // selected() returns to showControl().
    for (unsigned scale = 100; scale <= 300; scale += 10) comboFontScale->add(scale, QString());
    comboFontScale->select(static_cast<unsigned>(Vekron::getFontScale()));
    describe(row, QStringLiteral("Set scaling of font"));

    row = generalRow(panel_1_General);
    comboLang = row->createComboBox(QString());
    row->createLabel(QStringLiteral("Language"), false);
    for (const QString& code : XTools::get_ar_lang()) comboLang->addItem(code);
    comboLang->setCurrentText(XTools::lang);
    // Attached after the current language is set, so filling the list does not run it.
    // showControl() later finds a change by comparing XTools::lang with the language of the root
    // node.
    comboLang->listenerCurrentIndexText += [](const QString& text) {
        logDebugF("s:$", text);
        XTools::lang = text;
    };
    describe(row, QStringLiteral("Choose GUI Language"));

    row = generalRow(panel_1_General);
    comboStyle = row->createComboBox(QStringLiteral("Style"));
    row->createLabel(QStringLiteral("Style"), false);
    // The two texts serve as values too: showControl() compares them with its own strings and
    // hands the chosen one to setVekStyleNew(). Translating or renaming them here alone would make
    // every accepted dialog look like a change of style.
    comboStyle->addItem(QStringLiteral("standard"));
    comboStyle->addItem(QStringLiteral("dark"));
    if (KernelGUI::isVekStyleDark()) comboStyle->setCurrentText(QStringLiteral("dark"));
    describe(row, QStringLiteral("Standard Theme or Dark Theme"));
    panel_1_General->createSpacer();

    // 0x400 is the bit of the QEVENT level in PanelLogger. A log mask of 0x41E starts with the
    // event tab enabled, 0x1E with it disabled.
    tabs->enable_panel(panel_3_QEvent, (Logger::getLogLevel() & 0x400) != 0);
    // Keeps the event tab in step with the QEVENT box while the dialog is open. The key is only
    // logged, not tested, so a second property set on this object would switch the tab as well.
    properties.listeners += [this](const XVekProperty<QString>& property) {
        logDebugF(
            "XDiaVekControl::XDiaVekControl, prop:$",
            xprintF("key$:$, type:$, value: ( $ )", QStringLiteral("<QString>"), property.key,
                    QString::fromLatin1(property.value.typeName()), property.value.toString()));
        tabs->enable_panel(panel_3_QEvent, property.value.toBool());
    };

    XPanel* bottom = panel->createPanelHorizontal(false);
    XButton* ok = bottom->createButtonIcon(QStringLiteral("OK"),
                                           QStringLiteral(":/res/icons/apply-ok.svg"), QString());
    XButton* cancel = bottom->createButtonIcon(
        QStringLiteral("Cancel"), QStringLiteral(":/res/icons/apply-cancel.svg"), QString());
    bottom->createSpacer();
    XLabel* version =
        bottom->createLabel(QStringLiteral("Vekron %1").arg(VekVersion::getVersion()), false);
    QFont italic = version->font();
    italic.setItalic(true);
    version->setFont(italic);
    // accept() and reject() both end exec(), but showControl() applies the settings only after
    // accept().
    ok->listenerClicked += [this]() { accept(); };
    cancel->listenerClicked += [this]() { reject(); };
    ok->setDefault(true);
    setWidgetFirstFocus(ok);

    map_event_filter_to_gui();
}

XDiaVekControl::~XDiaVekControl() = default;

// Combines the bits of the ticked levels: FATAL, ERROR and INFO give 0x2 | 0x4 | 0x10 = 0x16. The
// table is read instead of the boxes, as their listeners keep it current. Bits of the former mask
// that have no entry in the table are not carried over.
unsigned XDiaVekControl::selectedLogMask() {
    unsigned mask = 0;
    for (const PanelLogger::LevelItem& item : panel_2_Logger->levels)
        if (item.checked) mask |= item.bit;
    return mask;
}

// Reads the boxes anew at each call, also while the event tab is disabled.
XFilterQEvents XDiaVekControl::selectedEventFilter() {
    if (panel_3_QEvent == nullptr)
        nullPointerHandling("plind/src/tools/vekControl/XDiaVekControl", 221,
                            QStringLiteral("panel_3_QEvent == NULL"));
    return panel_3_QEvent->getFilter();
}

// Loads the filter in force into the event tab. It belongs at the end of construction, when the
// rows exist and have no ticks yet, because setFilter() only adds them.
void XDiaVekControl::map_event_filter_to_gui() {
    logDebugF("XDiaVekControl::map_event_filter_to_gui");
    panel_3_QEvent->setFilter(KernelGUI::kernelGui().event_filter().get_what_you_see());
}

}  // namespace vek

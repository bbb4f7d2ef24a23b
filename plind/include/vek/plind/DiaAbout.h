#pragma once
// The about box: an HTML page from the resources in a frameless box over the window that asks
// for it; an optional subtitle row and, while the close-button flag is set, an OK button.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"

#include <QString>

class QWidget;

namespace vek {

class XBrowser;
class XButton;
class XPanel;

class VEK_PLIND_EXPORT DiaAbout : public XDialog {
public:
    DiaAbout(QWidget* parent, const QString& subtitle);
    ~DiaAbout() override;

    QString vekType() const override { return QStringLiteral("DiaAbout"); }
    XBrowser* getBrowser() const { return browser; }

    // The box gets an OK button while set.
    static XAtomic<bool> atomicFlagCloseButton;
    // Modal over the parent with the page, the title and the subtitle.
    static void show(QWidget* parent, const QString& html, const QString& title,
                     const QString& subtitle);

private:
    XBrowser* browser = nullptr;
};

// The row of a spacer, an "OK" button that accepts the dialog and takes the focus once it is
// shown, and a spacer.
XButton* createOkRow(XDialog* dialog, XPanel* panel);

}  // namespace vek

#pragma once
// The "QEvent" tab of the control dialog: the debug settings of the application event
// filter. One row per toolkit event type with a white-list and a black-list box; only the
// column of the chosen list mode is enabled.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/event/XFilterQEvents.h"

#include <QSize>
#include <QString>

#include <vector>

namespace vek {

class XCheckBox;

// One row: the event type's number and name, its white-list and its black-list box.
class VEK_PLIND_EXPORT PE : public XPanel {
public:
    PE();
    ~PE() override;

    void setup(int type, const QString& name);

    XCheckBox* cbWhite = nullptr;
    XCheckBox* cbBlack = nullptr;
    int type = 0;
};

class VEK_PLIND_EXPORT PanelQEvents : public XPanel {
public:
    enum BW : int { WHITE_LIST = 0, BLACK_LIST = 1 };

    PanelQEvents();
    ~PanelQEvents() override;

    void setup();
    // Enables the box column of the current mode in every row.
    void updateEnabled();
    // Sets the active column's box of every row; the other column stays.
    void checkAll(bool checked);
    XFilterQEvents getFilter();
    // Checks the listed types in the column of the settings' mode (clears nothing), then the
    // switches and the mode.
    void setFilter(const XFilterQEvents& settings);

    QSize sizeHint() const override { return QSize(500, 180); }

    int mode = WHITE_LIST;
    std::vector<PE*> rows;
    XCheckBox* cbEnable = nullptr;
    XCheckBox* cbTree = nullptr;
    XTypedComboBox<BW>* comboBW = nullptr;
};

}  // namespace vek

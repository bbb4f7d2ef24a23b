#pragma once
// The plain table view base of the framework's tables.
#include "vek/plind/PlindExport.h"

#include <QTableView>

namespace vek {

class VEK_PLIND_EXPORT XTableView : public QTableView {
    Q_OBJECT
public:
    XTableView();
    ~XTableView() override;
};

}  // namespace vek

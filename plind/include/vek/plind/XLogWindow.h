#pragma once
// The GUI log window fed by the logger. So far only its registry: at most one exists, and the
// GUI kernel deletes a hidden one when the application quits.
#include "vek/plind/PlindExport.h"

#include <QWidget>

namespace vek {

class VEK_PLIND_EXPORT XLogWindow : public QWidget {
public:
    ~XLogWindow() override;
    // The log window while one exists, else null.
    static XLogWindow* get_LogWindow();

protected:
    explicit XLogWindow(QWidget* parent = nullptr);

private:
    static XLogWindow* logWindow;
};

}  // namespace vek

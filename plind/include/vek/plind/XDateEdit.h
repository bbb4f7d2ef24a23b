#pragma once
// A date editor that reports date, date-time and time changes.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QDateEdit>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit XDateEdit(QWidget* parent = nullptr);
    ~XDateEdit() override;

    // The toolkit's date-time format, with or without the calendar pop-up.
    void setTimePattern(const QString& pattern, bool calendarPopup);

    XEventListener<std::function<void(const QDate&)>> listenerDate;
    XEventListener<std::function<void(const QDateTime&)>> listenerDateTime;
    XEventListener<std::function<void(const QTime&)>> listenerTime;
};

}  // namespace vek

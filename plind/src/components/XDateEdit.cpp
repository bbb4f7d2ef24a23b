/*
 * Passes the date editor's change signals on to listener lists. A new date fires both listenerDate
 * and listenerDateTime, a new time listenerTime and listenerDateTime, so code listening to two
 * lists hears one change twice.
 */
#include "vek/plind/XDateEdit.h"

namespace vek {

XDateEdit::XDateEdit(QWidget* parent) : QDateEdit(parent) {
    connect(this, &QDateTimeEdit::dateChanged, this,
            [this](const QDate& date) { listenerDate.fire(date); });
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& dateTime) { listenerDateTime.fire(dateTime); });
    connect(this, &QDateTimeEdit::timeChanged, this,
            [this](const QTime& time) { listenerTime.fire(time); });
}

XDateEdit::~XDateEdit() = default;

void XDateEdit::setTimePattern(const QString& pattern, bool calendarPopup) {
    setDisplayFormat(pattern);
    setCalendarPopup(calendarPopup);
}

}  // namespace vek

/*
 * Decides whether a log message passes a text filter by searching the message's text for a fixed
 * string, with optional case folding and inversion.
 */
#include "vek/LogFilter.h"

#include "vek/LogMessage.h"
#include "vek/XStringStream.h"

namespace vek {

LogFilter::~LogFilter() = default;

QString LogFilter::toString() const { return QStringLiteral("LogFilter"); }

LogFilterString::LogFilterString(const QString& text, bool ignoreCase, bool negated)
    : LogFilter(negated), _text(text), _ignoreCase(ignoreCase) {}

bool LogFilterString::matchLogMessage(const LogMessage* message) const {
    // Comes before the negation, so a null message is refused by a negated filter too.
    if (message == nullptr) return false;
    const QString text = message->toString();
    const bool found = _ignoreCase ? text.toUpper().contains(_text.toUpper())
                                   : text.contains(_text, Qt::CaseSensitive);
    return isNegated() ? !found : found;
}

QString LogFilterString::toString() const {
    return xprintF("isIgnoreCase:$, filter '$'", _ignoreCase, _text);
}

}  // namespace vek

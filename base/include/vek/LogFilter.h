#pragma once
// Filters that decide by its text whether a log message is of interest; the log window
// applies them, the logger does not.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class LogMessage;

class VEK_BASE_EXPORT LogFilter {
public:
    explicit LogFilter(bool negated = false) : _negated(negated) {}
    virtual ~LogFilter();
    virtual bool matchLogMessage(const LogMessage* message) const = 0;
    virtual QString toString() const;

    bool isNegated() const { return _negated; }
    void setNegated(bool on) { _negated = on; }

private:
    bool _negated;
};

// Matches when its text occurs in the message text (optionally ignoring case).
class VEK_BASE_EXPORT LogFilterString : public LogFilter {
public:
    LogFilterString() = default;
    LogFilterString(const QString& text, bool ignoreCase, bool negated = false);

    bool matchLogMessage(const LogMessage* message) const override;
    QString toString() const override;

    const QString& stringFilter() const { return _text; }
    void setStringFilter(const QString& text) { _text = text; }
    bool isIgnoreCase() const { return _ignoreCase; }
    void setIgnoreCase(bool on) { _ignoreCase = on; }

private:
    QString _text;
    bool _ignoreCase = false;
};

}  // namespace vek

#pragma once
// Matches a message when every filter of the list matches it; an empty list matches all.
#include "vek/LogFilter.h"

#include <QList>

#include <memory>

namespace vek {

class VEK_BASE_EXPORT LogFilterList : public LogFilter {
public:
    LogFilterList() = default;

    // The list's own negation flag is not applied.
    bool matchLogMessage(const LogMessage* message) const override;

    void addFilter(const std::shared_ptr<LogFilter>& filter);
    // Removes the first entry holding the same filter object; nothing when there is none.
    void removeFilter(const std::shared_ptr<LogFilter>& filter);
    int size() const { return _filters.size(); }
    void show(unsigned int indentation) const;

private:
    QList<std::shared_ptr<LogFilter>> _filters;
};

}  // namespace vek

#pragma once
// Keeps the last messages (the first ones never drop) and every error message in memory.
#include "vek/Appender.h"

#include <QList>
#include <QStringList>

namespace vek {

class VEK_BASE_EXPORT AppenderLimitMemory : public Appender {
public:
    // keepFirst: entries before this position never drop; capacity: size of the kept list;
    // third: stored only.
    AppenderLimitMemory(unsigned int keepFirst = 10, unsigned int capacity = 100,
                        unsigned int third = 10);
    // Owns its messages; not copied.
    AppenderLimitMemory(const AppenderLimitMemory&) = delete;
    AppenderLimitMemory& operator=(const AppenderLimitMemory&) = delete;
    ~AppenderLimitMemory() override;

    void append(LogMessage* message) override;

    const QList<LogMessage*>& getLogMessages() const { return _messages; }
    const QList<LogMessage*>& getLogErrorMessages() const { return _errors; }
    // One line per message; ".." where kept messages have a gap in their numbers.
    void getLogMessagesAsStrings(QStringList& list) const;
    void getLogErrorMessagesAsStrings(QStringList& list) const;

private:
    unsigned int _keepFirst;
    unsigned int _capacity;
    [[maybe_unused]] unsigned int _third;
    QList<LogMessage*> _messages;
    QList<LogMessage*> _errors;
};

}  // namespace vek

/*
 * Keeps copies of messages in memory, since the logger's loop deletes the originals. The oldest
 * _keepFirst messages stay while the later ones slide, and errors and fatal messages are copied
 * into a second list that has no limit.
 */
#include "vek/AppenderLimitMemory.h"

#include "vek/AppenderConsole.h"
#include "vek/LogMessage.h"
#include "vek/XStringStream.h"

namespace vek {

AppenderLimitMemory::AppenderLimitMemory(unsigned int keepFirst, unsigned int capacity,
                                         unsigned int third)
    : Appender(QStringLiteral("limitMemory")),
      _keepFirst(keepFirst),
      _capacity(capacity),
      _third(third) {}

AppenderLimitMemory::~AppenderLimitMemory() {
    qDeleteAll(_messages);
    qDeleteAll(_errors);
}

void AppenderLimitMemory::append(LogMessage* message) {
    // With _keepFirst 2 and _capacity 5, messages 0 to 4 fill the list; message 5 pushes out index
    // 2, which leaves 0, 1, 3, 4 and 5.
    if (unsigned(_messages.size()) >= _capacity && _keepFirst < unsigned(_messages.size()))
        delete _messages.takeAt(int(_keepFirst));
    _messages.append(message->createCopy());
    if (message->isError() || message->isFatal()) _errors.append(message->createCopy());
}

namespace {
QString lineOf(LogMessage* message) {
    return AppenderConsole::trailerFromLogMessage(message) + xspace(int(message->getSpace())) +
           message->toString();
}
}  // namespace

void AppenderLimitMemory::getLogMessagesAsStrings(QStringList& list) const {
    unsigned int previous = 0;
    for (LogMessage* message : _messages) {
        const unsigned int number = message->getSequenceNumber();
        // Marks a gap in the numbers: 0, 1, 3 gives ".." ahead of 3.
        if (number != previous && number != previous + 1) list.append(QStringLiteral(".."));
        list.append(lineOf(message));
        previous = number;
    }
}

void AppenderLimitMemory::getLogErrorMessagesAsStrings(QStringList& list) const {
    for (LogMessage* message : _errors) list.append(lineOf(message));
}

}  // namespace vek

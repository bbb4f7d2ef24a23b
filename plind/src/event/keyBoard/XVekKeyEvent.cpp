/*
 * Reads the key code and modifiers from a wrapped Qt key event. The key and modifier queries go
 * through checked(), which reports a null event with a fixed source name and a line number chosen
 * by the kind of query.
 */
#include "vek/plind/event/XVekKeyEvent.h"

#include "vek/ExitHandling.h"

namespace vek {

namespace {
// The place the fatal message names for each kind of test.
constexpr const char* kSource = "plind/src/event/keyBoard/XVekKeyEvent";
constexpr int kLineKey = 15;
constexpr int kLineHasModifiers = 21;
constexpr int kLineModifiers = 27;

const QKeyEvent* checked(const QKeyEvent* event, int line) {
    if (event == nullptr) nullPointerHandling(kSource, line, QStringLiteral("event() == NULL"));
    return event;
}
}  // namespace

int XVekKeyEvent::key() const { return checked(event(), kLineKey)->key(); }

bool XVekKeyEvent::isKey(int code) const { return checked(event(), kLineKey)->key() == code; }

bool XVekKeyEvent::hasModifiers() const {
    return checked(event(), kLineHasModifiers)->modifiers() != Qt::NoModifier;
}

int XVekKeyEvent::modifiers() const {
    return static_cast<int>(checked(event(), kLineModifiers)->modifiers());
}

bool XVekKeyEvent::isControlKeyRight() const {
    // A null event simply gives false here and is not reported. The test uses the native scan
    // code, which depends on the platform.
    return event() != nullptr && event()->nativeScanCode() == 105;
}

QString XVekKeyEvent::toString() const {
    return QStringLiteral("key:") + QString::number(event()->key());
}

}  // namespace vek

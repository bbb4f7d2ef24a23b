#pragma once
// Receives every message the logger's loop delivers and writes it somewhere.
#include "vek/BaseExport.h"

#include <QString>

#include <atomic>

namespace vek {

class LogMessage;

class VEK_BASE_EXPORT Appender {
public:
    Appender() = default;
    Appender(const Appender& other) : _enabled(other._enabled.load()), _name(other._name) {}
    Appender& operator=(const Appender& other) {
        _enabled = other._enabled.load();
        _name = other._name;
        return *this;
    }

    // Called on the logger's loop thread only, one message at a time, while enabled.
    virtual void append(LogMessage* message) = 0;
    virtual ~Appender();
    virtual bool isAppenderConsole() const { return false; }
    virtual bool isAppenderGUI() const { return false; }
    virtual bool isAppenderFile() const { return false; }

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }
    const QString& name() const { return _name; }

protected:
    explicit Appender(const QString& name) : _name(name) {}

    std::atomic<bool> _enabled{true};
    QString _name;
};

}  // namespace vek

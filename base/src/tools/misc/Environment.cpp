/*
 * Reads and writes environment variables, expands references to them in text, and answers a few
 * questions about the host. Reads go through getEnv, so double quotes are stripped from values and
 * an unset variable looks the same as an empty one. The three replace functions differ in syntax
 * and source: replaceEnv takes "$(NAME)" from the environment, replaceVariables takes "${NAME}"
 * from a map, and replace_variables takes "$(NAME)" from a callback. None of them scans inserted
 * values again, so a value that contains a reference cannot cause a loop.
 */
#include "vek/Environment.h"

#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>

#include <thread>

namespace vek {

QString getEnv(const QString& name) {
    // The system reads names up to a zero byte: "A\0B" must not find A.
    if (name.contains(QChar(0))) return QString();
    QByteArray value = qgetenv(name.toUtf8().constData());  // a copy taken under Qt's lock
    // Quotes are removed anywhere in the value, not just at its ends. A value made of quotes alone
    // therefore comes back empty and hasEnv reports it as missing.
    value.replace('"', QByteArray());
    return QString::fromUtf8(value);
}

bool hasEnv(const QString& name) { return !getEnv(name).isEmpty(); }

// Only these four spellings count as true; "on", "yes" or "tRUE" give false.
bool isEnv(const QString& name) {
    const QString value = getEnv(name);
    return value == QLatin1String("true") || value == QLatin1String("1") ||
           value == QLatin1String("TRUE") || value == QLatin1String("True");
}

// An empty value removes the variable instead of storing an empty one, which agrees with hasEnv.
void setEnv(const QString& name, const QString& value) {
    const QByteArray key = name.toUtf8();
    if (value.isEmpty())
        qunsetenv(key.constData());
    else
        qputenv(key.constData(), value.toUtf8());
}

QMap<QString, QString> getEnvironmentMap() {
    QMap<QString, QString> variables;
    // Only the names come from Qt's snapshot. The values are read through getEnv so that they
    // match what a single lookup returns, without quotes.
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        variables.insert(name, getEnv(name));
    return variables;
}

void showVariables(const QMap<QString, QString>& variables) {
    logTestF("map:$ elements", variables.size());
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        const QString shown =
            it.value().size() > 80 ? it.value().left(80) + QStringLiteral(" ...") : it.value();
        logTestF(4, "$: '$'", it.key(), shown);
    }
}

QString replaceEnv(const QString& text) {
    if (text.isEmpty()) return QString();
    const QChar first = text.at(0);
    // Text that starts with a blank or a control character is returned without expansion: "
    // $(HOME)" stays as written.
    if (first.unicode() <= 32 || first.category() == QChar::Other_Control) return text;

    enum class State { Plain, Dollar, Name };
    State state = State::Plain;
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    QByteArray name;
    // Walking over bytes is sound because "$", "(" and ")" are ASCII and never occur inside a
    // multi-byte UTF-8 sequence.
    for (const char c : bytes) {
        switch (state) {
        case State::Plain:
            if (c == '$') {
                name.clear();
                state = State::Dollar;
            } else {
                out.append(c);
            }
            break;
        case State::Dollar:
            if (c == '(') {
                state = State::Name;
            } else {
                out.append(c);
                state = State::Plain;
            }
            break;
        case State::Name:
            if (c == ')') {
                const QString value = getEnv(QString::fromUtf8(name.constData(), name.size()));
                // An unset or empty variable leaves its reference in the text, so "$(NOPE)/bin"
                // stays readable instead of turning into "/bin".
                if (value.isEmpty())
                    out.append("$(").append(name).append(')');
                else
                    out.append(value.toUtf8());
                state = State::Plain;
            } else {
                name.append(c);
            }
            break;
        }
    }
    return QString::fromUtf8(out.constData(), out.size());  // zero characters included
}

QString replaceVariables(const QString& text, const QMap<QString, QString>& variables,
                         bool removeUnknown) {
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) == QLatin1Char('$') && i + 1 < n && text.at(i + 1) == QLatin1Char('{')) {
            // The search starts after "${", so "${}" is a complete reference with an empty name.
            // For "${AB}" at i = 0, close is 4 and the name is the 2 characters from index 2.
            const int close = text.indexOf(QLatin1Char('}'), i + 2);
            if (close < 0) {  // unfinished reference: the rest as it is
                out += text.midRef(i);
                break;
            }
            const QString name = text.mid(i + 2, close - i - 2);
            logTestF("$", name);
            // The lookup is by key, so a variable with an empty value counts as known and is
            // replaced by nothing. removeUnknown affects only names that are absent from the map.
            const auto found = variables.constFind(name);
            if (found != variables.cend())
                out += found.value();
            else if (!removeUnknown)
                out += text.midRef(i, close - i + 1);
            i = close + 1;
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

QString replace_variables(const QString& text,
                          const std::function<QString(const QString&)>& resolve) {
    if (text.isNull() || text.isEmpty()) {
        logWarningF("::replace_variables, str.isNull() || str.isEmpty()");
        return QString();
    }
    // Calling an empty std::function would throw, so without a resolver the text is returned
    // unchanged.
    if (!resolve) return text;
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) != QLatin1Char('$') || i + 1 >= n || text.at(i + 1) != QLatin1Char('(')) {
            out += text.at(i);
            ++i;
            continue;
        }
        QString name;
        int j = i + 2;
        for (; j < n && text.at(j) != QLatin1Char(')'); ++j) {
            if (text.at(j) != QLatin1Char('(')) name += text.at(j);
        }
        if (j >= n) {
            out += text.mid(i);  // unfinished reference: kept as written
            break;
        }
        const QString value = resolve(name);
        // A resolver signals an unknown name by returning that name. The reference is then written
        // back, except that a name starting with "#" is dropped from the output.
        if (value != name) {
            out += value;
        } else {
            logDebugF("str::replace_variables - SAME");
            if (!name.startsWith(QLatin1Char('#')))
                out += QStringLiteral("$(") + name + QLatin1Char(')');
        }
        i = j + 1;
    }
    return out;
}

bool is_running_inside_VM() {
    const QString value = getEnv(QStringLiteral("VEKVM")).toLower();
    return value == QLatin1String("1") || value == QLatin1String("true") ||
           value == QLatin1String("on");
}

unsigned int count_hardware_threads(unsigned int wanted) {
    const unsigned int hardware = std::thread::hardware_concurrency();
    unsigned int result = wanted;
    if (hardware < wanted) {
        logDebugF(
            "Tools, str::count_hardware_threads, wanted_threads > cpu_threads, $ > $, set to:$",
            wanted, hardware, hardware);
        result = hardware;
    }
    // hardware_concurrency may return 0 when the count is unknown, which would pull the result
    // down to 0. Callers get at least 1: wanted 8 gives 4 on 4 hardware threads and 1 on an
    // unknown machine.
    return result == 0 ? 1 : result;
}

QString getOSVersion() { return QString(); }

bool isMainThread() { return Logger::isMainThread(getCurrentThreadID()); }

}  // namespace vek

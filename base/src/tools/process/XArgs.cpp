/*
 * Turns a line of "--key value" words into stored keys and values, and puts such values into texts
 * that hold $(key) references. fromString hides blanks inside quotes, splits the line at the
 * remaining ones and stores word by word; replacedEnvironment later reads what was stored.
 */
#include "vek/XArgs.h"

#include "vek/LogLevel.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {
// Stands for a blank inside quotes while the text is split at blanks.
const QChar placeholder(0x03E7);
// The value stored for a key that has none, so reading such a key gives this text.
const QString KEY_ONLY = QStringLiteral("NIX");
}  // namespace

XArgs::XArgs() = default;
XArgs::XArgs(const XArgs& other) = default;
XArgs& XArgs::operator=(const XArgs& other) = default;
XArgs::~XArgs() = default;

// The line --name "Ann Lee" --fast stores "Ann Lee" under name and KEY_ONLY under fast. A quote
// left open is logged, and parsing goes on.
void XArgs::fromString(const QString& text) {
    QString work = text;
    bool inside = false;
    for (QChar& c : work) {
        // Either kind of quote toggles the one state.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) inside = !inside;
        if (inside && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) c = placeholder;
    }
    if (inside) {
        logErrorF("***");
        logErrorF("XArgs::from_String_old, string not closed '$'", text);
        logErrorF("***");
    }

    const Tokenizer words(work, QStringLiteral(" \t"));
    QString key;
    for (unsigned int i = 0; i < words.size(); ++i) {
        const QString word = words.tokenAt(i);
        // A quoted word still carries its quote here, so "--x" in double quotes is a value, not a
        // key.
        if (word.startsWith(QLatin1String("--"))) {
            key = word.mid(2);
            if (key.isEmpty()) {
                logErrorF("XArgv::from_String_old, -- without key is not allowed !");
                continue;
            }
            // Stored at once in case no value follows; a following word is then set under the same
            // key.
            setString(key, KEY_ONLY);
            continue;
        }
        QString value = word;
        if (value.startsWith(QLatin1Char('"'))) value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"'))) value.chop(1);
        // Has to come after the split. A tab inside quotes comes back as a blank as well.
        value.replace(placeholder, QLatin1Char(' '));
        setString(key, value);
    }
}

QString XArgs::operator[](const QString& key) const {
    if (!hasKey(key)) return QString();
    return getString(key, QString());
}

void XArgs::setKeyOnly(const QString& key) { setString(key, KEY_ONLY); }

// With HOME stored as /u, "$(HOME)/x $(NOPE)" becomes "/u/x $(NOPE)": an unknown name stays as
// written. Names are looked up among the keys of this object.
QString XArgs::replacedEnvironment(const QString& text) const {
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('$') || i + 1 >= n || text.at(i + 1) != QLatin1Char('(')) {
            // A "$" without "(" is an ordinary character.
            out += c;
            continue;
        }
        const int close = text.indexOf(QLatin1Char(')'), i + 2);
        // The open reference is dropped with all that follows, so "a$(b" gives "a".
        if (close < 0) break;  // an unclosed reference ends the text
        const QString name = text.mid(i + 2, close - i - 2);
        if (hasKey(name))
            out += getString(name, QString());
        else
            out += QStringLiteral("$(") + name + QLatin1Char(')');
        // Goes on behind the bracket, so an inserted value is not searched for references itself
        // and cannot cause endless replacement.
        i = close;
    }
    return out;
}

void XArgs::show(unsigned int indent) const { showContents(indent, LOG_DEBUG, kvAsString); }

QString XArgs::toString() const { return QStringLiteral("XArgs"); }

}  // namespace vek

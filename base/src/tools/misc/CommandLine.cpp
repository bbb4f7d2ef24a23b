/*
 * Turns a command line into a program name, a command and key/value items, and answers typed
 * lookups on them. Program arguments, a single string and a URL query all end up in one item map,
 * where a later value replaces an earlier one for the same key. Required and optional keys must be
 * added after fromString(), which clears them. checkKeys() then brings in single-letter options
 * from the process arguments and tests the required keys. The number getters use the caller's
 * default only if the key is absent.
 */
#include "vek/CommandLine.h"

#include "vek/Environment.h"
#include "vek/Kernel.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <map>

namespace vek {

CommandLine* CommandLine::cmdMain = nullptr;

CommandLine::~CommandLine() = default;

namespace {
constexpr QLatin1String twoDashes("--", 2);

void appendList(std::vector<QString>& keys, const QString& list) {
    Tokenizer tokenizer(list, QStringLiteral(","));
    while (tokenizer.hasMoreToken()) keys.push_back(tokenizer.nextToken());
}

void logCannotParse(const QString& text) {
    logErrorF("CommandLine::from_String_old, cannot parse <<<$>>>", text);
}
}  // namespace

// The key is kept in the item as well, so lists from getItems() can be used without the map.
void CommandLine::storeItem(const QString& key, const QString& value) {
    mapItems.insert(key, CommandLineItem{key, value});
}

void CommandLine::fromMain(int argc, char** argv) {
    program.clear();
    command.clear();
    mapItems.clear();
    if (argv == nullptr) return;
    auto arg = [argv](int i) { return QString::fromUtf8(argv[i] != nullptr ? argv[i] : ""); };
    if (argc >= 1) program = arg(0);
    if (argc >= 2) command = arg(1);
    QString pendingKey;
    for (int i = 2; i < argc; ++i) {
        const QString a = arg(i);
        if (a.startsWith(twoDashes)) {
            pendingKey = a.mid(2);
            // Stored at once with an empty value, so a key without a value is still present; a
            // value that follows replaces it.
            storeItem(pendingKey, QString());
        } else if (!pendingKey.isEmpty()) {
            storeItem(pendingKey, a);
            pendingKey.clear();
        }
    }
}

// Works in two passes: the text is first split at double quotes, then the plain pieces are split
// into words. copy --in "my file" --force gives the command copy, in=my file and an empty force.
// The text has no program name, and the program member is left alone.
bool CommandLine::fromString(const QString& text) {
    mapItems.clear();
    command.clear();
    mustHaveKeys.clear();
    optionalKeys.clear();

    // Plain and quoted pieces, split at double quotes.
    struct Piece {
        QString text;
        bool quoted;
    };
    std::vector<Piece> pieces;
    const QString quote = QStringLiteral("\"");
    Tokenizer tokens(text, quote, true);
    bool insideQuotes = false;
    QString open;
    while (tokens.hasMoreToken()) {
        const QString token = tokens.nextToken();
        if (token == quote) {
            if (insideQuotes)
                pieces.push_back(Piece{open, true});
            else
                open.clear();
            insideQuotes = !insideQuotes;
        } else if (insideQuotes) {
            open = token;
        } else {
            pieces.push_back(Piece{token, false});
        }
    }
    // A quote was left open. The old items, command and key lists are already gone at this point.
    if (insideQuotes) {
        logCannotParse(text);
        return false;
    }

    QString pendingKey;
    bool commandFound = false;
    for (const Piece& piece : pieces) {
        if (piece.quoted) {
            // Quoted text can only be a value, even if it starts with dashes or contains spaces.
            // Without a waiting key it is ignored.
            if (!pendingKey.isEmpty()) {
                storeItem(pendingKey, replaceEnv(piece.text));
                pendingKey.clear();
            }
            continue;
        }
        Tokenizer words(piece.text, QStringLiteral(" \t"));
        while (words.hasMoreToken()) {
            const QString word = words.nextToken();
            if (!commandFound) {
                // The first plain word must be the command, so an option in its place makes the
                // parse fail.
                if (word.startsWith(QLatin1Char('-'))) {
                    logCannotParse(text);
                    return false;
                }
                command = word;
                commandFound = true;
            } else if (word.startsWith(twoDashes)) {
                pendingKey = word.mid(2);
                storeItem(pendingKey, QString());
            } else if (!pendingKey.isEmpty()) {
                storeItem(pendingKey, replaceEnv(word));
                pendingKey.clear();
            }
        }
    }
    return true;
}

// Splits at ; and & outside double quotes and leaves the separator at the end of each piece:
// a;b="x&y"&c gives a; then b="x&y"& and then c. If a quote stays open, the rest after the last
// split is dropped with an error, and the earlier pieces are still returned.
QStringList CommandLine::getKeyValsAsArray(const QString& query) {
    QStringList pieces;
    QString piece;
    bool insideQuotes = false;
    for (const QChar c : query) {
        piece += c;
        if (c == QLatin1Char('"')) {
            insideQuotes = !insideQuotes;
        } else if (!insideQuotes && (c == QLatin1Char(';') || c == QLatin1Char('&'))) {
            pieces.append(piece.trimmed());
            piece.clear();
        }
    }
    if (insideQuotes) {
        logErrorF("::getKeyValsAsArray, string not closed ! - '\" missing !");
    } else if (!piece.isEmpty()) {
        pieces.append(piece.trimmed());
    }
    return pieces;
}

bool CommandLine::fromURL(const QString& url) { return fromURL(QUrl(url, QUrl::TolerantMode)); }

bool CommandLine::fromURL(const QUrl& url) {
    if (!url.isValid()) {
        logErrorF("CommandLine::fromURL, not valid !");
        return false;
    }
    if (!url.hasQuery()) {
        logErrorF("CommandLine::fromURL, no query ....?....");
        return false;
    }
    const QStringList pieces = getKeyValsAsArray(url.query());
    for (int i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        // The separator that ended the piece is not part of it.
        if (piece.endsWith(QLatin1Char(';')) || piece.endsWith(QLatin1Char('&'))) piece.chop(1);
        // The position decides the meaning: in ?tool&copy&in=a.txt the first piece is the program,
        // the second the command, and the others are items. Unlike fromMain() and fromString(),
        // this adds to the items already there.
        if (i == 0) {
            program = piece;
        } else if (i == 1) {
            command = piece;
        } else {
            // Split at the first equals sign, so a=b=c has the value b=c. A piece without one
            // becomes a key with an empty value.
            const int equals = piece.indexOf(QLatin1Char('='));
            const QString key = equals < 0 ? piece : piece.left(equals);
            QString value = equals < 0 ? QString() : piece.mid(equals + 1).trimmed();
            if (value.startsWith(QLatin1Char('"'))) value.remove(0, 1);
            if (value.endsWith(QLatin1Char('"'))) value.chop(1);
            storeItem(key, value);
        }
    }
    // Names missing from the URL are borrowed from the main command line, if there is another one.
    if (cmdMain != nullptr && cmdMain != this) {
        if (program.isEmpty()) program = cmdMain->program;
        if (command.isEmpty()) command = cmdMain->command;
    }
    return true;
}

void CommandLine::addMustHaveKeys(const QString& list) { appendList(mustHaveKeys, list); }

void CommandLine::addOptionalKeys(const QString& list) { appendList(optionalKeys, list); }

// Gathers options such as -i from the process arguments, expands each letter to the long key that
// starts with it, and then checks the required keys. With the keys in and out, "-i a.txt" stores
// in=a.txt. It returns true if every required key is present and help was not asked for.
bool CommandLine::checkKeys() {
    std::map<QString, QString> letters;
    QString pendingLetter;
    QString pendingValue;
    for (int i = 0; Kernel::argv != nullptr && i < Kernel::argc; ++i) {
        if (Kernel::argv[i] == nullptr) continue;
        const QString arg = QString::fromUtf8(Kernel::argv[i]);
        if (!pendingLetter.isEmpty()) {
            // A letter directly followed by another option is a switch without value; the
            // option is not its value.
            if (!arg.startsWith(QLatin1Char('-'))) pendingValue = arg;
            letters[pendingLetter] = pendingValue;
            pendingLetter.clear();
            pendingValue.clear();
        }
        if (arg.size() == 2 && arg.startsWith(QLatin1Char('-'))) {
            pendingLetter = arg.mid(1);
            pendingValue.clear();
        }
    }
    // A letter at the very end has no argument after it to finish it in the loop.
    if (!pendingLetter.isEmpty()) letters[pendingLetter] = QString();

    for (const auto& letter : letters) {
        int matches = 0;
        QString match;
        for (const auto* keys : {&mustHaveKeys, &optionalKeys}) {
            for (const QString& key : *keys) {
                if (key.startsWith(letter.first)) {
                    ++matches;
                    match = key;
                }
            }
        }
        // The letter must fit exactly one key: with both in and index listed, -i is ignored. A
        // value given in the long form is replaced.
        if (matches == 1) storeItem(match, letter.second);
    }

    for (const QString& key : mustHaveKeys) {
        if (!mapItems.contains(key)) return false;
    }
    // Asking for help counts as a failed check even with all keys present, so the caller can go on
    // to showExample().
    return !mapItems.contains(QStringLiteral("help"));
}

// Goes by the order in which the keys were added, and returns an empty string if none is missing.
QString CommandLine::getFirstMissingKey() const {
    for (const QString& key : mustHaveKeys) {
        if (!mapItems.contains(key)) return key;
    }
    return QString();
}

// With command copy, required key in and optional key force, the text is: copy --in arg [ --force
// arg ]
QString CommandLine::buildCommandLineExample(bool withOptional) const {
    QStringList parts;
    if (!command.isEmpty()) parts << command;
    for (const QString& key : mustHaveKeys) parts << twoDashes + key + QStringLiteral(" arg");
    if (withOptional && !optionalKeys.empty()) {
        parts << QStringLiteral("[");
        for (const QString& key : optionalKeys) parts << twoDashes + key + QStringLiteral(" arg");
        parts << QStringLiteral("]");
    }
    return parts.join(QLatin1Char(' '));
}

int CommandLine::showExample(const QString& exampleArgs, const QString& description) {
    logDebugF("$", buildCommandLineExample(true));
    // Meant to run after checkKeys() has failed: if help was not given, a required key must be
    // missing, and it is named here.
    if (!mapItems.contains(QStringLiteral("help"))) logDebugF("missing --$", getFirstMissingKey());
    logDebugF("example:");
    logDebugF("$ $", command, exampleArgs);
    if (!description.isEmpty()) {
        for (const QString& line : description.split(QLatin1Char('\n'))) logDebugF(4, "$", line);
    }
    return 6;
}

QString CommandLine::getProgramName() const {
    QString name = QCoreApplication::applicationName();
    for (const char* suffix : {".exe", ".EXE", ".Exe"}) {
        if (name.endsWith(QLatin1String(suffix))) {
            // All the suffixes have four characters. The break makes sure that only one is cut
            // off.
            name.chop(4);
            break;
        }
    }
    return name;
}

std::vector<CommandLineItem> CommandLine::getItems() const {
    return std::vector<CommandLineItem>(mapItems.cbegin(), mapItems.cend());
}

// Without a main command line, all callers share one static object, so values set on it are seen
// by later callers too.
CommandLine& CommandLine::getCMD() {
    if (cmdMain == nullptr) {
        qDebug() << "CommandLine::getCMD(), cmdMain == nullptr";
        // No kernel yet: an empty command line rather than a null reference.
        static CommandLine none;
        return none;
    }
    return *cmdMain;
}

QString CommandLine::getArgument(const QString& key) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? found->value : QString();
}

QString CommandLine::getString(const QString& key, const QString& def) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? found->value : def;
}

QString CommandLine::getStringExt(const QString& key, const QString& def) const {
    const auto found = mapItems.constFind(key);
    if (found == mapItems.cend()) return def;
    // Variables are expanded first, so single quotes that come from a variable's value are turned
    // into double quotes as well.
    return replaceEnv(found->value).replace(QLatin1Char('\''), QLatin1Char('"'));
}

// The default also applies when the key is present with an empty value.
QFileInfo CommandLine::getFile(const QString& key, const QFileInfo& def) const {
    const QString path = getStringExt(key, QString());
    return path.isEmpty() ? def : QFileInfo(path);
}

bool CommandLine::isBool(const QString& key, bool def) const {
    const auto found = mapItems.constFind(key);
    if (found == mapItems.cend()) return def;
    const QString& v = found->value;
    // Only these spellings count as true. A key present with an empty value, or with "True", reads
    // as false even if def is true.
    return v == QLatin1String("true") || v == QLatin1String("TRUE") || v == QLatin1String("on") ||
           v == QLatin1String("ON") || v == QLatin1String("1");
}

// An absent key reads as empty text, so comparing it with an empty string gives true.
bool CommandLine::isString(const QString& key, const QString& text) const {
    return getStringExt(key, QString()) == text;
}

// toInt() gives 0 for text it cannot read, so "12x" yields 0 and not def. The other number getters
// treat bad text the same way.
int CommandLine::getInt(const QString& key, int def) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? found->value.toInt(nullptr, 10) : def;
}

unsigned int CommandLine::getUInt(const QString& key, unsigned int def) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? found->value.toUInt(nullptr, 10) : def;
}

quint64 CommandLine::getULong(const QString& key, quint64 def) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? static_cast<quint64>(found->value.toLongLong(nullptr, 10))
                                    : def;
}

float CommandLine::getFloat(const QString& key, float def) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? found->value.toFloat() : def;
}

double CommandLine::getDouble(const QString& key, double def) const {
    const auto found = mapItems.constFind(key);
    return found != mapItems.cend() ? found->value.toDouble() : def;
}

void CommandLine::setString(const QString& key, const QString& text) { storeItem(key, text); }

void CommandLine::setBool(const QString& key, bool value) {
    storeItem(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Stored as a number, not as a character: 'A' becomes "65". The signed cast gives the same text on
// platforms where char is unsigned, so 0xFF is "-1" on both.
void CommandLine::setChar(const QString& key, char c) {
    storeItem(key, QString::number(static_cast<int>(static_cast<signed char>(c))));
}

void CommandLine::setShort(const QString& key, short value) {
    storeItem(key, QString::number(value));
}

void CommandLine::setInt(const QString& key, int value) { storeItem(key, QString::number(value)); }

void CommandLine::setLONG(const QString& key, qint64 value) {
    storeItem(key, QString::number(value));
}

void CommandLine::setFloat(const QString& key, float value) {
    // Keeps six significant digits, so 1234567 is stored as "1.23457e+06" and does not read back
    // exactly.
    storeItem(key, QString::number(static_cast<double>(value), 'g', 6));
}

void CommandLine::setDouble(const QString& key, double value) {
    storeItem(key, QString::number(value, 'g', 6));
}

// PROGRAM writes program, command and items, COMMAND leaves out the program, and other formats
// write the items alone. Values are written as they are, without quotes.
QString CommandLine::toString(FORMAT_STR format) const {
    const bool hasItems = !mapItems.isEmpty();
    QString text;
    if (format == PROGRAM) {
        text += program;
        if (hasItems || !command.isEmpty()) text += QLatin1Char(' ');
    }
    if (format == PROGRAM || format == COMMAND) {
        text += command;
        if (hasItems) text += QLatin1Char(' ');
    }
    for (const CommandLineItem& item : mapItems)
        text += twoDashes + item.key + QLatin1Char(' ') + item.value + QLatin1Char(' ');
    // Takes off the blank after the last item, or two of them when its value is empty.
    return text.trimmed();
}

QString CommandLine::toStringURL(FORMAT_STR) const { return QString(); }

void CommandLine::showParsedArgs(int indent) const {
    // A negative indent becomes 0, since the conversion to unsigned would turn it into a huge one.
    const unsigned int base = static_cast<unsigned int>(std::max(indent, 0));
    logDebugF(base, "CommandLine::showParsedArgs");
    logDebugF(base + 4, "CommandLine - program: '$'", program);
    logDebugF(base + 4, "CommandLine - command: '$'", command);
    logDebugF(base + 4, "CommandLine - mapItems-size:$", mapItems.size());
    for (const CommandLineItem& item : mapItems)
        logDebugF(base + 8, "$: '$'", item.key, item.value);
    logDebugF(base, "~CommandLine::showParsedArgs");
}

}  // namespace vek

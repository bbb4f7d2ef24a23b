#pragma once
#include "vek/BaseExport.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

class QFileInfo;
class QUrl;

namespace vek {

// One key of a command line with its value (empty for a key given without one).
struct CommandLineItem {
    QString key;  // without the leading dashes
    QString value;
};

// A parsed command line: program path, one command word and keys written "--name value".
// The first kernel of the process is the main command line (getCMD).
class VEK_BASE_EXPORT CommandLine {
public:
    enum FORMAT_STR { PROGRAM = 0, COMMAND = 1, KEYS = 2 };

    CommandLine() = default;
    CommandLine(const CommandLine&) = default;
    CommandLine(CommandLine&&) = default;
    CommandLine& operator=(const CommandLine&) = default;
    CommandLine& operator=(CommandLine&&) = default;
    virtual ~CommandLine();

    // Parsing. fromMain keeps the declared keys; fromString clears them.
    void fromMain(int argc, char** argv);
    bool fromString(const QString& text);
    bool fromURL(const QString& url);
    bool fromURL(const QUrl& url);

    // Declared keys, comma-separated lists.
    void addMustHaveKeys(const QString& list);
    void addOptionalKeys(const QString& list);
    // Expands one-letter options ("-f value" for the one declared key beginning with f) from
    // the process arguments; true when every must-have key is there and "help" is not.
    bool checkKeys();
    QString getFirstMissingKey() const;
    QString buildCommandLineExample(bool withOptional) const;
    int showExample(const QString& exampleArgs, const QString& description);  // returns 6

    bool hasCommand() const { return !command.isEmpty(); }
    QString getCommand() const { return command; }
    void setCommand(const QString& text) { command = text; }
    QString getProgram() const { return program; }
    void setProgram(const QString& text) { program = text; }
    QString getProgramName() const;  // application name without ".exe", ".EXE", ".Exe"
    bool hasKey(const QString& key) const { return mapItems.contains(key); }
    bool operator[](const QString& key) const { return hasKey(key); }
    std::vector<CommandLineItem> getItems() const;
    static CommandLine& getCMD();

    // Typed getters: an absent key gives def, a present value that does not convert gives 0.
    QString getString(const QString& key, const QString& def) const;
    // The value with "$(NAME)" expanded and single quotes turned into double quotes.
    QString getStringExt(const QString& key, const QString& def) const;
    QFileInfo getFile(const QString& key, const QFileInfo& def) const;
    bool isBool(const QString& key, bool def) const;  // "true", "TRUE", "on", "ON", "1"
    bool getBool(const QString& key, bool def) const { return isBool(key, def); }
    bool isString(const QString& key, const QString& text) const;
    int getInt(const QString& key, int def) const;
    unsigned int getUInt(const QString& key, unsigned int def) const;
    quint64 getULong(const QString& key, quint64 def) const;  // signed text, unsigned pattern
    float getFloat(const QString& key, float def) const;
    double getDouble(const QString& key, double def) const;

    void setString(const QString& key, const QString& text);
    void setBool(const QString& key, bool value);
    void setChar(const QString& key, char c);  // the code as a signed 8-bit number
    void setShort(const QString& key, short value);
    void setInt(const QString& key, int value);
    void setLONG(const QString& key, qint64 value);
    void setFloat(const QString& key, float value);  // "%g" form, 6 significant digits
    void setDouble(const QString& key, double value);

    // One text, keys in key order; values are written without quotes.
    QString toString(FORMAT_STR format) const;
    QString toStringURL(FORMAT_STR format) const;  // empty
    void showParsedArgs(int indent) const;

    // Splits a URL query into pieces ended by ";" or "&" outside double quotes; each piece
    // keeps its separator and is trimmed.
    static QStringList getKeyValsAsArray(const QString& query);

protected:
    QString getArgument(const QString& key) const;

    static CommandLine* cmdMain;

private:
    void storeItem(const QString& key, const QString& value);

    QString program;
    QString command;
    QMap<QString, CommandLineItem> mapItems;
    std::vector<QString> mustHaveKeys;
    std::vector<QString> optionalKeys;
};

}  // namespace vek

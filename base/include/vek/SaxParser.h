#pragma once
// The XML reader: a small single-pass scanner over a whole text held in memory. It knows
// elements, attributes in single or double quotes, the leading text of an element, comments
// and "<?" definitions, and reports them through four operations; the node tree is built by a
// derived reader. The five entities &amp; &lt; &gt; &quot; &apos; are decoded in texts and
// attribute values; any other "&" stays as written.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QByteArray;

namespace vek {

class NameTable;
class XNode_Parse_Control;

class VEK_BASE_EXPORT AbstractSaxHelper {
public:
    using Attributes = std::map<QString, QString>;

    // What the reading operations return at the end of the text and after a cancellation.
    static constexpr char16_t XCHAR = 0xFFFF;
    // Elements nested deeper than this fail the parse: deeper trees would overflow the stack
    // of the reader and of every recursive walk over the tree.
    static constexpr int MAX_DEPTH = 1000;

    virtual void inspectDefinition(const QString& text) = 0;
    virtual void inspectCommend(const QString& text, int depth) = 0;
    virtual void inspectText(const QString& text, int depth) = 0;
    // Depths count from 1 for the top-level element; false fails the parse.
    virtual bool inspectTypeAttribs(const QString& type, const Attributes& attributes,
                                    int depth) = 0;

    // Copies the text and skips a leading byte-order mark.
    void setBuffer(const QString& text);
    bool hasBuffer() const { return hasBuffer_; }
    int remainChars() const { return end_ - cursor_; }
    char16_t peekChar() const;
    char16_t peekNextChar() const;
    // The progress-checked read: counts the character and, every
    // XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS characters, looks at the cancel flag and
    // reports progress.
    char16_t nextChar(XNode_Parse_Control& record);
    bool isPeekStartComment() const;  // "!--" at the cursor
    bool isPeekEndComment() const;    // "->" at the cursor
    // The stop of a cancellation seen at a checkpoint.
    bool isCancelled() const { return cancelled_; }
    std::int64_t counter() const { return counter_; }

    // Reads the whole text; true also when the reading ended through a cancellation (the
    // caller tests the record's flag). Every character read is counted against the record.
    bool parse(XNode_Parse_Control& record);

    // "a&amp;b" gives "a&b"; other "&" stay.
    static QString decodeEntities(const QString& text);
    // The attribute text of a start tag as key/value pairs (trimmed keys, decoded values; a
    // value without a key is stored under the empty key).
    static void parseAttributes(const QString& text, Attributes& attributes);

protected:
    // The attributes of a start tag in the order written; a repeated key comes again.
    using AttributeList = std::vector<std::pair<QString, QString>>;

    AbstractSaxHelper();
    AbstractSaxHelper(const AbstractSaxHelper&) = delete;
    AbstractSaxHelper& operator=(const AbstractSaxHelper&) = delete;
    ~AbstractSaxHelper();

    // Every start tag comes here first; this one hands the attributes to inspectTypeAttribs
    // as a map, the last of equal keys kept. A reader that builds its own records from the
    // list saves the map of every element.
    virtual bool inspectElement(const QString& type, const AttributeList& attributes, int depth);

    bool parseTag(int depth, XNode_Parse_Control& record);
    void readText(int depth);
    void readCommend(int depth, XNode_Parse_Control& record);
    void readDefinition();
    void BOM_check();
    bool atEnd() const { return cursor_ >= end_ || cancelled_; }

    QString buffer_;
    int begin_ = 0;
    std::int64_t counter_ = 0;
    int cursor_ = 0;
    int end_ = 0;
    int state_ = 0;      // 0 start, 2 after a definition, 3 inside an element, 4 after its end
    int depthBase_ = 0;  // depth at which this text stands inside another (an included file)

private:
    // Counts one character read; the progress checkpoint when the count reaches it.
    bool countChar(XNode_Parse_Control& record);
    // Reads the characters up to the position as nextChar would one by one, checkpoints
    // included; false when one of them saw a cancel.
    bool skipTo(int position, XNode_Parse_Control& record);

    std::unique_ptr<NameTable> names_;  // element names and attribute keys of this text
    AttributeList attributeList_;       // of the start tag being read; its room is kept
    std::int64_t nextCheckpoint_ = 0;
    bool hasBuffer_ = false;
    bool cancelled_ = false;
    bool noDefinitionEnd_ = false;  // no "?>" after some position: none after any later one
};

// Adds the file name and the entry points; does nothing with what it reads.
class VEK_BASE_EXPORT SaxParser : public AbstractSaxHelper {
public:
    SaxParser() = default;
    virtual ~SaxParser();

    void inspectDefinition(const QString& text) override;
    void inspectCommend(const QString& text, int depth) override;
    void inspectText(const QString& text, int depth) override;
    bool inspectTypeAttribs(const QString& type, const Attributes& attributes, int depth) override;

    void setFile(const QString& path) { file_ = path; }
    const QString& getFile() const { return file_; }
    // Stores the path as the file name and reads the file's text as UTF-8; false with a DEBUG
    // line for a missing, unreadable, empty or not regular file.
    bool readFile(const QString& path);
    void set_QByteArray(const QByteArray& bytes);  // UTF-8
    using AbstractSaxHelper::parse;

    // The whole text of a regular file or a resource (":" path) as UTF-8; empty when it cannot
    // be read or is too large for one text.
    static QString readTextFile(const QString& path);

private:
    QString file_;
};

}  // namespace vek

#include "vek/SaxParser.h"

#include "NameTable.h"
#include "vek/FileTools.h"
#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QStringRef>

#include <limits>

namespace vek {

namespace {

constexpr char16_t BOM = 0xFEFF;

// Files above this would not fit one UTF-16 text together with their bytes.
constexpr qint64 MAX_FILE_BYTES = std::numeric_limits<int>::max() / 4;

inline bool isLetterOrDigit(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    return QChar(c).isLetterOrNumber();
}

inline bool isNameChar(char16_t c) {
    return c == u'_' || c == u'-' || c == u':' || isLetterOrDigit(c);
}

inline bool isQuote(char16_t c) { return c == u'"' || c == u'\''; }

// The text with the five entities decoded.
QString decodeView(QStringView text) {
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0) return text.toString();
    return AbstractSaxHelper::decodeEntities(text.toString());
}

// The attribute pairs of a start tag in the order written; keys through the table when there
// is one. A value ends at the quote that opened it: files of other programs hold the other
// kind of quote inside a value.
template <typename Add>
void scanAttributes(QStringView text, NameTable* names, Add&& add) {
    const QStringView t = text.trimmed();
    const int n = int(t.size());
    const QChar* chars = t.data();
    int keyStart = 0;
    int keyEnd = -1;  // position of the "=" or the opening quote that ended the key
    for (int i = 0; i < n;) {
        const char16_t c = chars[i].unicode();
        if (isQuote(c)) {
            if (keyEnd < 0) keyEnd = i;
            // A value ends at the quote that opened it; the other kind is a character of the
            // value (name="Abu'", value='say "hi"').
            int close = i + 1;
            while (close < n && chars[close].unicode() != c) ++close;
            if (close >= n) return;  // a value that never ends adds nothing
            const QStringView key = t.mid(keyStart, keyEnd - keyStart).trimmed();
            add(names != nullptr ? names->get(key) : key.toString(),
                decodeView(t.mid(i + 1, close - i - 1)));
            i = close + 1;
            keyStart = i;
            keyEnd = -1;
            continue;
        }
        if (c == u'=' && keyEnd < 0) keyEnd = i;
        ++i;
    }
}

// The rest of the device as QString::fromUtf8 of all its bytes gives it, decoded a piece at a
// time: the bytes are never held whole beside their text. A piece ends after four ASCII bytes
// and before a fifth, so no sequence, valid or not, is open or looked into across a cut, and no
// piece starts with a byte-order mark: the pieces decode as the whole does.
QString readUtf8(QIODevice& device) {
    constexpr int PIECE = 1 << 20;
    constexpr int CLEAN_RUN = 5;
    const qint64 size = device.size() - device.pos();
    QString text;
    // UTF-8 never gives more UTF-16 units than it has bytes.
    if (size > 0 && size < std::numeric_limits<int>::max()) text.reserve(int(size));
    QByteArray piece;
    bool end = false;
    while (!end) {
        const int kept = piece.size();
        piece.resize(kept + PIECE);
        const qint64 got = device.read(piece.data() + kept, PIECE);
        end = got <= 0;
        piece.resize(kept + int(end ? 0 : got));
        // The text of bytes ends at the first zero byte.
        const int zero = piece.indexOf('\0', kept);
        if (zero >= 0) {
            piece.truncate(zero);
            end = true;
        }
        int cut = piece.size();
        if (!end) {
            const auto* bytes = reinterpret_cast<const uchar*>(piece.constData());
            int run = 0;  // ASCII bytes in a row ending at the candidate
            cut = 0;
            for (int i = piece.size() - 1; i >= 0; --i) {
                run = bytes[i] < 0x80 ? run + 1 : 0;
                if (run == CLEAN_RUN) {
                    cut = i + CLEAN_RUN - 1;  // four ASCII bytes before it, one at it
                    break;
                }
            }
            if (cut == 0) continue;  // no clean cut yet: read on
        }
        if (cut > 0) text += QString::fromUtf8(piece.constData(), cut);
        piece.remove(0, cut);
    }
    return text;
}

}  // namespace

// ---- AbstractSaxHelper ---------------------------------------------------------------------

AbstractSaxHelper::AbstractSaxHelper() : names_(new NameTable) {}

AbstractSaxHelper::~AbstractSaxHelper() = default;

void AbstractSaxHelper::setBuffer(const QString& text) {
    buffer_ = text;
    begin_ = 0;
    cursor_ = 0;
    end_ = buffer_.size();
    counter_ = 0;
    nextCheckpoint_ = XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS;
    state_ = 0;
    hasBuffer_ = true;
    cancelled_ = false;
    noDefinitionEnd_ = false;
    BOM_check();
}

void AbstractSaxHelper::BOM_check() {
    if (begin_ < end_ && buffer_.at(begin_).unicode() == BOM) {
        Logger::printToCout("abstractSax::BOM_check - found BOM");
        ++begin_;
        if (cursor_ < begin_) cursor_ = begin_;
    }
}

char16_t AbstractSaxHelper::peekChar() const {
    return cursor_ < end_ ? buffer_.at(cursor_).unicode() : XCHAR;
}

char16_t AbstractSaxHelper::peekNextChar() const {
    return cursor_ + 1 < end_ ? buffer_.at(cursor_ + 1).unicode() : XCHAR;
}

inline bool AbstractSaxHelper::countChar(XNode_Parse_Control& record) {
    if (++counter_ != nextCheckpoint_) return true;
    nextCheckpoint_ += XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS;
    if (record.cancel.load()) {
        cancelled_ = true;
        return false;
    }
    record.processed.store(counter_);
    record.lastTime.store(getMicroseconds());
    const std::int64_t total = record.total.load();
    int percent = 0;
    if (total > 0) percent = int(double(counter_) / double(total) * 100.0);
    record.percent.store(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
    record.notifyListeners();
    return true;
}

bool AbstractSaxHelper::skipTo(int position, XNode_Parse_Control& record) {
    while (cursor_ < position) {
        if (cancelled_) return false;
        const std::int64_t toCheckpoint = nextCheckpoint_ - counter_;
        const int count = position - cursor_;
        if (count < toCheckpoint) {
            counter_ += count;
            cursor_ = position;
            return true;
        }
        // Up to the character that reaches the checkpoint, which is read on its own.
        cursor_ += int(toCheckpoint - 1);
        counter_ += toCheckpoint - 1;
        if (!countChar(record)) return false;
        ++cursor_;
    }
    return !cancelled_;
}

char16_t AbstractSaxHelper::nextChar(XNode_Parse_Control& record) {
    if (cursor_ >= end_ || cancelled_) return XCHAR;
    if (!countChar(record)) return XCHAR;
    return buffer_.at(cursor_++).unicode();
}

bool AbstractSaxHelper::isPeekStartComment() const {
    return end_ - cursor_ >= 3 && buffer_.at(cursor_) == QLatin1Char('!') &&
           buffer_.at(cursor_ + 1) == QLatin1Char('-') &&
           buffer_.at(cursor_ + 2) == QLatin1Char('-');
}

bool AbstractSaxHelper::isPeekEndComment() const {
    return end_ - cursor_ >= 2 && buffer_.at(cursor_) == QLatin1Char('-') &&
           buffer_.at(cursor_ + 1) == QLatin1Char('>');
}

bool AbstractSaxHelper::parse(XNode_Parse_Control& record) {
    if (!hasBuffer_) {
        logErrorF("SaxParser::parse, parseBuffer == nullptr");
        return false;
    }
    record.total.store(end_ - cursor_);
    while (!atEnd()) {
        const char16_t c = nextChar(record);
        if (cancelled_) break;
        if (state_ != 0 && state_ != 2 && state_ != 4) continue;
        if (c == u'<' && cursor_ < end_ && isLetterOrDigit(peekChar())) {
            state_ = 3;
            if (!parseTag(1, record)) {
                if (cancelled_) break;
                logDebugF("!parseTag");
                return false;
            }
        } else if (c == u'<' && cursor_ < end_ && peekChar() == u'?') {
            readDefinition();
        } else if (isPeekStartComment()) {
            readCommend(0, record);
        }
    }
    record.percent.store(100);
    return true;
}

bool AbstractSaxHelper::parseTag(int depth, XNode_Parse_Control& record) {
    const QChar* chars = buffer_.constData();

    // Tag name.
    const int nameStart = cursor_;
    int nameEnd = cursor_;
    while (nameEnd < end_ && isNameChar(chars[nameEnd].unicode())) ++nameEnd;
    if (!skipTo(nameEnd, record) || atEnd()) return false;
    const QString name = names_->get(QStringView(buffer_).mid(nameStart, nameEnd - nameStart));

    // Attribute text, up to ">" or "/>" wherever they stand.
    const int attributesStart = cursor_;
    int stop = cursor_;
    while (stop < end_ && chars[stop].unicode() != u'>' &&
           !(chars[stop].unicode() == u'/' && stop + 1 < end_ && chars[stop + 1].unicode() == u'>'))
        ++stop;
    if (!skipTo(stop, record) || atEnd()) return false;
    const bool selfClosing = chars[stop].unicode() == u'/';
    nextChar(record);
    if (cancelled_) return false;
    attributeList_.clear();
    scanAttributes(QStringView(buffer_).mid(attributesStart, stop - attributesStart), names_.get(),
                   [this](QString&& key, QString&& value) {
                       attributeList_.emplace_back(std::move(key), std::move(value));
                   });

    if (selfClosing) {  // the ">" is left for the caller's loop
        state_ = 4;
        return inspectElement(name, attributeList_, depth);
    }
    if (!inspectElement(name, attributeList_, depth)) return false;
    readText(depth);

    // Content: child elements, comments and the end tag; other text is skipped.
    while (!atEnd()) {
        int open = buffer_.indexOf(QLatin1Char('<'), cursor_);
        if (open < 0 || open > end_) open = end_;
        if (!skipTo(open, record)) return false;
        const char16_t c = nextChar(record);
        if (cancelled_) return false;
        if (c != u'<' || cursor_ >= end_) continue;
        const char16_t next = peekChar();
        if (isLetterOrDigit(next)) {
            if (depthBase_ + depth >= MAX_DEPTH) {
                logErrorF("AbstractSaxHelper::parseTag, elements nested deeper than $ levels",
                          MAX_DEPTH);
                return false;
            }
            state_ = 3;
            if (!parseTag(depth + 1, record)) return false;
        } else if (next == u'/') {
            state_ = 4;
            // The end tag's name is not compared.
            int close = buffer_.indexOf(QLatin1Char('>'), cursor_);
            if (close < 0 || close >= end_) {
                skipTo(end_, record);
                return false;
            }
            if (!skipTo(close, record)) return false;
            nextChar(record);
            return !cancelled_;
        } else if (isPeekStartComment()) {
            readCommend(depth, record);
        }
    }
    return false;
}

bool AbstractSaxHelper::inspectElement(const QString& type, const AttributeList& attributes,
                                       int depth) {
    Attributes map;
    for (const auto& [key, value] : attributes) map[key] = value;
    return inspectTypeAttribs(type, map, depth);
}

void AbstractSaxHelper::readText(int depth) {
    const int next = buffer_.indexOf(QLatin1Char('<'), cursor_);
    if (next < 0 || next >= end_) return;
    const QStringRef text = buffer_.midRef(cursor_, next - cursor_).trimmed();
    if (!text.isEmpty()) inspectText(decodeEntities(text.toString()), depth);
    cursor_ = next;
}

void AbstractSaxHelper::readCommend(int depth, XNode_Parse_Control& record) {
    const int start = cursor_;
    int stop = -1;
    while (!atEnd()) {
        const char16_t c = nextChar(record);
        if (cancelled_) return;
        if (c == u'-' && isPeekEndComment()) {
            stop = cursor_ - 1;
            nextChar(record);
            nextChar(record);
            break;
        }
    }
    if (stop < 0) stop = cursor_;  // never closed: the rest of the text
    inspectCommend(buffer_.mid(start, stop - start), depth);
}

void AbstractSaxHelper::readDefinition() {
    ++cursor_;  // the "?"
    // Without a "?>" after this point there is none after any later point either, so a text
    // full of "<?" is not searched to its end again and again.
    if (noDefinitionEnd_) return;
    const int close = buffer_.indexOf(QLatin1String("?>"), cursor_);
    if (close < 0 || close + 1 >= end_) {
        noDefinitionEnd_ = true;
        return;
    }
    const QString text = buffer_.mid(cursor_, close - cursor_).trimmed();
    state_ = 2;
    inspectDefinition(text);
    cursor_ = close + 1;  // on the ">"
}

QString AbstractSaxHelper::decodeEntities(const QString& text) {
    int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0) return text;
    static const struct {
        QLatin1String name;  // after the "&"
        QChar value;
    } entities[] = {{QLatin1String("amp;"), QLatin1Char('&')},
                    {QLatin1String("lt;"), QLatin1Char('<')},
                    {QLatin1String("gt;"), QLatin1Char('>')},
                    {QLatin1String("quot;"), QLatin1Char('"')},
                    {QLatin1String("apos;"), QLatin1Char('\'')}};
    QString out;
    out.reserve(text.size());
    int from = 0;
    while (amp >= 0) {
        out += text.midRef(from, amp - from);
        from = amp + 1;
        bool decoded = false;
        for (const auto& entity : entities) {
            if (text.midRef(amp + 1, entity.name.size()) == entity.name) {
                out += entity.value;
                from = amp + 1 + entity.name.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) out += QLatin1Char('&');
        amp = text.indexOf(QLatin1Char('&'), from);
    }
    out += text.midRef(from);
    return out;
}

void AbstractSaxHelper::parseAttributes(const QString& text, Attributes& attributes) {
    scanAttributes(QStringView(text), nullptr, [&attributes](QString&& key, QString&& value) {
        attributes[std::move(key)] = std::move(value);
    });
}

// ---- SaxParser -----------------------------------------------------------------------------

SaxParser::~SaxParser() = default;

void SaxParser::inspectDefinition(const QString&) {}

void SaxParser::inspectCommend(const QString&, int) {}

void SaxParser::inspectText(const QString&, int) {}

bool SaxParser::inspectTypeAttribs(const QString&, const Attributes&, int) { return true; }

bool SaxParser::readFile(const QString& path) {
    file_ = path;
    const QString text = readTextFile(path);
    if (text.isEmpty()) {
        logDebugF("abstractSax::readFile, problems reading <<<$>>>", path);
        return false;
    }
    setBuffer(text);
    return true;
}

void SaxParser::set_QByteArray(const QByteArray& bytes) { setBuffer(QString::fromUtf8(bytes)); }

QString SaxParser::readTextFile(const QString& path) {
    const bool resource = path.startsWith(QLatin1Char(':'));
    // Only regular files: a FIFO or a device would block or never end.
    if (!resource && !fileExists(path)) return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    if (file.size() > MAX_FILE_BYTES) {
        logErrorF("SaxParser::readTextFile, '$' is too large: $ bytes", path, file.size());
        return QString();
    }
    return readUtf8(file);
}

}  // namespace vek

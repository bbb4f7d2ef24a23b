/*
 * Parses, builds and logs HTTP header blocks, held as a first line plus a map of fields.
 * fromString cuts a block at its line ends, passes each field line to addKeyVal and then decides
 * by the start of the first line whether it is a response or a request. FirstLine keeps the raw
 * line and the tokens of its last scan, and its getters read those tokens, so a scan has to come
 * first. toStringCRLF goes the other way and writes the fields in key order. getHost and getPort
 * both split the same host value at its colons.
 */
#include "vek/HttpHeader.h"

#include "vek/LogLevel.h"
#include "vek/inline/Logger_inline.h"

#include <QUrl>

namespace vek {

// Upper limit in milliseconds for reading one whole header block, not one receive. The socket
// readers fetch it once when they start, so a new value takes effect with the next block.
XAtomic<int> HttpHeader::readDeadlineMs(30000);

namespace {

const QString kTokenDelimiters = QStringLiteral(" \t");

bool holdsLineEnd(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The values of these four keys are shown as *** by the two show methods. toStringCRLF does not
// use this test and writes the real values.
bool isSecretKey(const QString& key) {
    return key == QLatin1String("Authorization") || key == QLatin1String("Proxy-Authorization") ||
           key == QLatin1String("Cookie") || key == QLatin1String("Set-Cookie");
}

QString shownValue(const QString& key, const QString& value) {
    return isSecretKey(key) ? QStringLiteral("***") : value;
}

}  // namespace

// Compares exactly, so "get" gives NOT_SUPPORTED here, while FirstLine::getRequestType turns its
// token to upper case first and accepts it.
REQUEST_TYPE requestTypeFromString(const QString& text) {
    if (text == QLatin1String("GET")) return GET;
    if (text == QLatin1String("POST")) return POST;
    if (text == QLatin1String("HEAD")) return HEAD;
    logTestF("::requestTypeFromString - type is '$'", text);
    return NOT_SUPPORTED;
}

QString stringFromRequestType(REQUEST_TYPE type) {
    switch (type) {
    case GET: return QStringLiteral("GET");
    case POST: return QStringLiteral("POST");
    case HEAD: return QStringLiteral("HEAD");
    case NOT_SUPPORTED: return QStringLiteral("NOT_SUPPORTED");
    }
    // Reached when type holds a value without a case above, for instance after a cast from an
    // integer.
    return QStringLiteral("???stringFromRequestType??? should not be here");
}

// ---- FirstLine ----

bool FirstLine::scanRequestLine() {
    tokens = Tokenizer(line, kTokenDelimiters);
    // Method, resource and version: "GET /a.html HTTP/1.1" gives three tokens. An unencoded blank
    // in the resource makes four, and the line is refused.
    if (tokens.size() == 3) {
        logWarningF("FirstLine::scanRequestLine - strLine '$'", line);
        return true;
    }
    logWarningF("FirstLine::scanRequestLine - toks.size() != 3, we have $ token", tokens.size());
    logWarningF("first line '$'", line);
    logDebugF(QString());
    return false;
}

bool FirstLine::scanResponseLine() {
    tokens = Tokenizer(line, kTokenDelimiters);
    // Two tokens are enough because the reason phrase may be missing or have several words.
    if (tokens.size() >= 2) {
        // Steps over the version so that the next token is the status: "HTTP/1.1 404 Not Found"
        // leaves 404 in code.
        tokens.nextToken();
        code = static_cast<quint32>(tokens.nextLong(0));
        return true;
    }
    logErrorF("FirstLine::scanResponseLine - toks.size() < 2, we have $ token", tokens.size());
    logErrorF("FirstLine::scanResponseLine - strLine '$'", line);
    return false;
}

REQUEST_TYPE FirstLine::getRequestType() const {
    // The count is tested again in each getter, as the tokens stay in place after a failed scan
    // and a response scan accepts other counts.
    if (tokens.size() != 3) {
        logDebugF("FirstLine::getRequestType - toks.size() != 3, we have $ token", tokens.size());
        return NOT_SUPPORTED;
    }
    const QString method = tokens.tokenAt(0).toUpper();
    if (method == QLatin1String("GET")) return GET;
    if (method == QLatin1String("POST")) return POST;
    if (method == QLatin1String("HEAD")) return HEAD;
    logTestF("::requestTypeFromString - type is '$'", method);
    return NOT_SUPPORTED;
}

QString FirstLine::getResource() const {
    if (tokens.size() != 3) {
        logDebugF("FirstLine::getResource - toks.size() != 3, we have $ token", tokens.size());
        return QString();
    }
    return tokens.tokenAt(1);
}

bool FirstLine::isHttp1() const {
    if (tokens.size() != 3) {
        logDebugF("FirstLine::isHttp1 - toks.size() != 3, we have $ token", tokens.size());
        return false;
    }
    // A request line has its version in the third token. In "HTTP/1.1 200 OK" that token is "OK",
    // so the version tests give false for a response.
    return tokens.tokenAt(2) == QLatin1String("HTTP/1.0");
}

bool FirstLine::isHttp11() const {
    if (tokens.size() != 3) {
        logDebugF("FirstLine::isHttp11 - toks.size() != 3, we have $ token", tokens.size());
        return false;
    }
    return tokens.tokenAt(2) == QLatin1String("HTTP/1.1");
}

bool FirstLine::isHttp2() const {
    if (tokens.size() != 3) {
        logDebugF("FirstLine::isHttp2 - toks.size() != 3, we have $ token", tokens.size());
        return false;
    }
    return tokens.tokenAt(2) == QLatin1String("HTTP/2");
}

// Changes code and line together but leaves the tokens alone, so the getters keep answering from
// the last scan.
void FirstLine::setAnswerCode(unsigned int answerCode) {
    code = answerCode;
    line = QStringLiteral("HTTP/1.0 %1 OK").arg(answerCode);
}

// ---- HttpHeader ----

HttpHeader::HttpHeader(bool isRequestHeader) : request(isRequestHeader) {}

HttpHeader::HttpHeader(const QString& line) : firstLine(line), request(false) {}

HttpHeader::HttpHeader(int answerCode, const QString& reason, int minor) : request(false) {
    // The reason is filled in last, so a "%1" inside it is not taken for a placeholder. Minor 1,
    // code 404 and "Not Found" give "HTTP/1.1 404 Not Found", and the scan below then fills code
    // from that text.
    firstLine.line = QStringLiteral("HTTP/1.%1 %2 %3").arg(minor).arg(answerCode).arg(reason);
    firstLine.scanResponseLine();
}

HttpHeader::~HttpHeader() = default;

// Nothing is cleared at the start and nothing is rolled back: when this returns false, the first
// line and the fields read so far remain in the object.
bool HttpHeader::fromString(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const int n = bytes.size();
    const char* p = bytes.constData();

    // First line: up to the first LF, which must have a CR before it.
    int lf = bytes.indexOf('\n');
    // Without any LF the field loop is skipped and firstLine.line keeps its earlier text, which
    // the checks at the end then judge.
    int pos = n;
    if (lf >= 0) {
        if (bytes.left(lf).indexOf('\r') < 0) {
            logDebugF("Header::from_String_old - strange1");
            return false;
        }
        // Drops the CR as well: in "GET / HTTP/1.1\r\n" the LF is at index 15, so 14 characters
        // are kept.
        firstLine.line = QString::fromLatin1(p, lf - 1);
        pos = lf + 1;
    }

    // Field lines, also after the blank line; bytes after the last LF are ignored.
    while (pos < n) {
        lf = bytes.indexOf('\n', pos);
        if (lf < 0) break;
        const QByteArray line = bytes.mid(pos, lf - pos);
        if (line.indexOf('\r') < 0) {
            logDebugF("Header::from_String_old - strange2");
            logDebugF("<<<$>>>", text);
            logDebugF(QString());
            return false;
        }
        // A size of 1 is the CR of a blank line. It is skipped and does not end the loop.
        if (line.size() > 1) addKeyVal(QString::fromLatin1(line.constData(), line.size() - 1));
        pos = lf + 1;
    }

    // Request is the default; only a response line that scans well turns it off, so the flag is
    // also true after a failed scan.
    request = true;
    const QString& first = firstLine.line;
    if (first.startsWith(QLatin1String("HTTP")) || first.startsWith(QLatin1String("http")) ||
        first.startsWith(QLatin1String("Http"))) {
        if (firstLine.scanResponseLine()) {
            request = false;
            return true;
        }
    } else if (firstLine.scanRequestLine()) {
        return true;
    }
    logDebugF("HttpHeader::from_String_old - first line is not HTTP");
    return false;
}

// Adds fields only and leaves the first line as it is. It returns true for any text that is not
// empty, even if addKeyVal turned some lines down.
bool HttpHeader::fromStringWithoutFirstLine(const QString& text) {
    if (text.isEmpty()) {
        logErrorF("HttpHeader::fromStringWithoutFirstLine, s == '' ");
        return false;
    }
    QByteArray bytes = text.toLatin1();
    // With the CRs gone, lines ending in LF and in CRLF are cut alike.
    bytes.replace("\r", "");
    int pos = 0;
    for (;;) {
        const int lf = bytes.indexOf('\n', pos);
        // Text after the last LF is ignored, so the final field needs a line end too.
        if (lf < 0) break;
        if (lf > pos) addKeyVal(QString::fromLatin1(bytes.constData() + pos, lf - pos));
        pos = lf + 1;
    }
    return true;
}

void HttpHeader::addKeyVal(const QString& line) {
    const QByteArray bytes = line.toLatin1();
    const int colon = bytes.indexOf(':');
    // Without a colon the whole line counts as key. The first test thus catches an empty line or
    // one that begins with a colon, the second a line that has text but no colon.
    const int keyLen = colon < 0 ? bytes.size() : colon;
    if (keyLen == 0) {
        logWarningF("HttpHeader::addKeyVal, s.length:$, key.length == 0", bytes.size());
        return;
    }
    if (colon < 0) {
        logWarningF("HttpHeader::addKeyVal, *p == 0, keyVal '$'", line);
        return;
    }
    int valueStart = colon + 1;
    // Skips one blank at most; further blanks belong to the value. For "Age: 60" the colon is at
    // 3, valueStart goes from 4 to 5 and the value is "60". The size test covers "Age:", which
    // gives an empty value.
    if (valueStart < bytes.size() && bytes.at(valueStart) == ' ') ++valueStart;
    // Key bytes are read as Latin-1 but value bytes as UTF-8, so the bytes C3 BC in a value become
    // one character.
    setString(QString::fromLatin1(bytes.constData(), keyLen),
              QString::fromUtf8(bytes.constData() + valueStart, bytes.size() - valueStart));
}

QString HttpHeader::toStringCRLF(unsigned int) const {
    QString out;
    if (!firstLine.line.isEmpty()) out += firstLine.line + QStringLiteral("\r\n");
    const QMap<QString, QString>& fields = getAttributes();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // A CR or LF inside a field would end it early, and the rest would be read as a header
        // line of its own.
        if (holdsLineEnd(it.key()) || holdsLineEnd(it.value())) {
            // The key is percent-encoded for the log, because its own line end would break the log
            // line as well.
            logWarningF("HttpHeader::toStringCRLF, field '$' holds a line end, left out",
                        QString::fromLatin1(it.key().toUtf8().toPercentEncoding(" :/")));
            continue;
        }
        out += it.key() + QStringLiteral(": ") + it.value() + QStringLiteral("\r\n");
    }
    // The blank line that ends a header is written even when there is no first line and no field.
    out += QStringLiteral("\r\n");
    return out;
}

void HttpHeader::setGetResource(const QString& urlText) {
    QUrl url(urlText, QUrl::TolerantMode);
    // "server/a.html" has no scheme and would parse as a path without a host. With the prefix the
    // host is "server" and the path "/a.html".
    if (url.scheme().isEmpty()) url = QUrl(QStringLiteral("http://") + urlText, QUrl::TolerantMode);
    const QString hostName = url.host(QUrl::FullyDecoded);
    // Encoded, so a CR, LF or blank in the path cannot split or extend the request line.
    const QString path = url.path(QUrl::FullyEncoded);
    const QString scheme = url.scheme();
    logTestF("host: '$'", hostName);
    logTestF("path: '$'", path);
    logTestF("scheme: '$'", scheme);
    // Returns before anything is changed, so with another scheme the host field and the first line
    // keep their old values.
    if (scheme != QLatin1String("http")) {
        logWarningF("HttpHeader::setGetResource - '$' not supported yet!", scheme);
        return;
    }
    setString(QStringLiteral("HOST"), hostName);
    firstLine.line = QStringLiteral("GET ") + path + QStringLiteral(" HTTP/1.1");
}

void HttpHeader::showContents(unsigned int indent, unsigned int level,
                              const KeyValueFormatter&) const {
    logMessageF(level, indent, "HttpHeader");
    if (!firstLine.line.isEmpty()) logMessageF(level, indent + 4, "<<<$>>>", firstLine.line);
    const QMap<QString, QString>& fields = getAttributes();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        logMessageF(level, indent + 8, "$: '$'", it.key(), shownValue(it.key(), it.value()));
    logMessageF(level, indent, "~Header");
}

// Unlike showContents this leaves out the first line and gives the number of fields instead.
void HttpHeader::showContentsOnly(unsigned int indent, unsigned int level) const {
    logMessageF(level, indent, "Header [$]", countAttributes());
    const QMap<QString, QString>& fields = getAttributes();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        logMessageF(level, indent + 4, "$: '$'", it.key(), shownValue(it.key(), it.value()));
    logMessageF(level, indent, "~Header");
}

bool HttpHeader::isKeepAlive() const {
    const QString value = connection();
    // A substring test, so the word may stand in a list with other options.
    return !value.isEmpty() && value.contains(QLatin1String("keep-alive"));
}

QString HttpHeader::getHost() const {
    const QString value = host();
    // SkipEmptyParts makes a value of nothing but colons count as empty: "server:8080" gives
    // "server", ":" gives no piece at all.
    const QStringList pieces = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        logDebugF("HttpHeader::getHost, what ????, s '$'", value);
        return QString();
    }
    return pieces.first();
}

quint32 HttpHeader::getPort() const {
    const QString value = host();
    const QStringList pieces = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        logDebugF("HttpHeader::getPort, what ????, s '$'", value);
        return 80;
    }
    // "server" and "server:" both end up here, since the empty part after the colon is skipped.
    if (pieces.size() == 1) {
        logDebugF("HttpHeader::getPort, standard, return 80");
        return 80;
    }
    bool ok = false;
    const qint64 port = pieces.at(1).toLongLong(&ok);
    // Text that is no number falls back to 80 like a missing port: "server:8080" gives 8080,
    // "server:x" gives 80.
    return ok ? static_cast<quint32>(port) : 80;
}

int portOfUrl(const QUrl& url) {
    // A port written in the URL wins over the scheme's default. The -1 for other schemes without a
    // port makes Socket::createSocket give up.
    const int port = url.port(-1);
    if (port >= 0) return port;
    if (url.scheme() == QLatin1String("http")) return 80;
    if (url.scheme() == QLatin1String("https")) return 443;
    return -1;
}

}  // namespace vek

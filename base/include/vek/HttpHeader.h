#pragma once
// One HTTP/1.x header block: the first line (request or status line) and the field lines,
// stored as the record's attributes (case-sensitive keys, key order). Texts on the wire are
// 8-bit; header lines end in CR LF.
#include "vek/BaseExport.h"
#include "vek/Tokenizer.h"
#include "vek/XAtomic.h"
#include "vek/XRecord.h"

#include <QString>
#include <QtGlobal>

class QUrl;

namespace vek {

class BasicSocket;
struct Socket;

enum REQUEST_TYPE { GET = 0, POST = 1, HEAD = 2, NOT_SUPPORTED = 3 };

// Exact and case-sensitive: "get" is NOT_SUPPORTED.
VEK_BASE_EXPORT REQUEST_TYPE requestTypeFromString(const QString& text);
VEK_BASE_EXPORT QString stringFromRequestType(REQUEST_TYPE type);
// The URL's port; without one 80 for http and 443 for https, else -1.
VEK_BASE_EXPORT int portOfUrl(const QUrl& url);

struct VEK_BASE_EXPORT FirstLine {
    QString line;      // without its line end
    quint32 code = 0;  // status code of a scanned status line or of setAnswerCode
    Tokenizer tokens;  // filled only by the two scanners

    FirstLine() = default;
    explicit FirstLine(const QString& text) : line(text) {}

    bool scanRequestLine();   // true for exactly three tokens
    bool scanResponseLine();  // true for two or more tokens; the second is the code

    REQUEST_TYPE getRequestType() const;  // the method, upper-cased, of a three-token line
    QString getResource() const;          // second token of a three-token line
    bool isHttp1() const;
    bool isHttp11() const;
    bool isHttp2() const;
    bool isRequest() const { return code != 0; }  // the code, not the header's request flag

    // "HTTP/1.0 <code> OK" whatever the code.
    void setAnswerCode(unsigned int answerCode);
};

struct VEK_BASE_EXPORT HttpHeader : public XRecord {
    // Longest wait for a whole header block read from a socket; lowered by tests.
    static XAtomic<int> readDeadlineMs;  // 30000
    // Lines of a header block read by fromSocket and fromSocketClassic: fewer than this.
    static constexpr int MAX_SOCKET_LINES = 30;
    // Longest line fromSocket takes; a longer one is taken in pieces of this size.
    static constexpr int MAX_SOCKET_LINE_BYTES = 1024;

    FirstLine firstLine;
    bool request = true;

    explicit HttpHeader(bool isRequestHeader = true);
    explicit HttpHeader(const QString& line);  // not scanned; a response header
    // "HTTP/1.<minor> <code> <reason>", scanned as a status line.
    HttpHeader(int answerCode, const QString& reason, int minor);
    HttpHeader(const HttpHeader&) = default;
    HttpHeader(HttpHeader&&) = default;
    HttpHeader& operator=(const HttpHeader&) = default;
    HttpHeader& operator=(HttpHeader&&) = default;
    ~HttpHeader() override;

    using XRecord::fromString;
    // A whole block; never empties the record first.
    bool fromString(const QString& text);
    bool fromStringWithoutFirstLine(const QString& text);
    void addKeyVal(const QString& line);
    // Fields whose key or value holds CR or LF are left out (WARN), so no value can add lines.
    QString toStringCRLF(unsigned int unused = 0) const;
    // A GET request line and a "HOST" field from an http URL; the path goes in percent-encoded.
    void setGetResource(const QString& url);

    // Credentials and cookies are shown as "***".
    void showContents(unsigned int indent, unsigned int level,
                      const KeyValueFormatter& formatter = KeyValueFormatter()) const override;
    void showContentsOnly(unsigned int indent, unsigned int level) const;

    // Read a block from a socket and parse it; false after a WARN line.
    bool fromSocket(BasicSocket* socket, bool readOneMoreLine);
    bool fromSocketClassic(Socket* socket);

    QString accept(const QString& def) const { return getString(QStringLiteral("Accept"), def); }
    void setAccept(const QString& v) { setString(QStringLiteral("Accept"), v); }
    QString acceptEncoding() const {
        return getString(QStringLiteral("Accept-Encoding"), QString());
    }
    void setAcceptEncoding(const QString& v) { setString(QStringLiteral("Accept-Encoding"), v); }
    QString acceptLanguage(const QString& def) const {
        return getString(QStringLiteral("Accept-Language"), def);
    }
    void setAcceptLanguage(const QString& v) { setString(QStringLiteral("Accept-Language"), v); }
    QString cacheControl() const { return getString(QStringLiteral("CACHE-CONTROL"), QString()); }
    void setCacheControl(const QString& v) { setString(QStringLiteral("CACHE-CONTROL"), v); }
    QString connection() const { return getString(QStringLiteral("Connection"), QString()); }
    void setConnection(const QString& v) { setString(QStringLiteral("Connection"), v); }
    bool isKeepAlive() const;
    void setConnectionKeepAlive() { setConnection(QStringLiteral("keep-alive")); }
    QString getContenLanguage(const QString& def) const {
        return getString(QStringLiteral("Content-Language"), def);
    }
    void setContenLanguage(const QString& v) { setString(QStringLiteral("Content-Language"), v); }
    quint64 getContentLength() const { return getULong(QStringLiteral("Content-Length"), 0); }
    void setContenLen(qint64 len) { setLong(QStringLiteral("Content-Length"), len); }
    QString contentType() const { return getString(QStringLiteral("Content-Type"), QString()); }
    void setContenType(const QString& v) { setString(QStringLiteral("Content-Type"), v); }
    void setMime(const QString& v) { setContenType(v); }
    QString copyright() const { return getString(QStringLiteral("Copyright"), QString()); }
    void setCopyright(const QString& v) { setString(QStringLiteral("Copyright"), v); }
    QString description() const { return getString(QStringLiteral("Description"), QString()); }
    void setDecription(const QString& v) { setString(QStringLiteral("Description"), v); }
    QString expires() const { return getString(QStringLiteral("EXPIRES"), QString()); }
    void setExpires(const QString& v) { setString(QStringLiteral("EXPIRES"), v); }
    QString host() const { return getString(QStringLiteral("Host"), QString()); }
    void setHost(const QString& v) { setString(QStringLiteral("Host"), v); }
    QString getHost() const;
    quint32 getPort() const;
    QString lastModified() const { return getString(QStringLiteral("LAST-MODIFIED"), QString()); }
    void setLastModified(const QString& v) { setString(QStringLiteral("LAST-MODIFIED"), v); }
    int upgradeInsecureRequest() const {
        return getInt(QStringLiteral("Upgrade-Insecure-Requests"), 0);
    }
    bool isUpgradeInsecureRequest() const { return upgradeInsecureRequest() > 0; }
    void setUpgradeInsecureRequest(int v) {
        setInt(QStringLiteral("Upgrade-Insecure-Requests"), v);
    }
    QString getUserAgent() const { return getString(QStringLiteral("User-Agent"), QString()); }
    QString userAgent() const { return getUserAgent(); }
    void setUserAgent(const QString& v) { setString(QStringLiteral("User-Agent"), v); }

    bool isRequest() const { return request; }
    void setRequest(bool on) { request = on; }
    quint32 getCode() const { return firstLine.code; }
    bool is404() const { return firstLine.code == 404; }
    QString getResource() const { return firstLine.getResource(); }  // raw, not mapped to a file
};

}  // namespace vek

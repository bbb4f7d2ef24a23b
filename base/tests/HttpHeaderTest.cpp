/*
 * Checks how HttpHeader and its FirstLine read, build, write and list HTTP header blocks. Text
 * enters through fromString, which scans the first line into tokens and stores the other lines as
 * fields sorted by key; toStringCRLF turns the record back into text. Setters fill the same record
 * without any parsing. Many tests also look at the log, whose lines arrive with a delay, so flush
 * must come before any look at it. Tables that share one log clear it before each row, so that an
 * earlier row cannot satisfy a later check.
 */
#include "CaptureAppender.h"
#include "vek/HttpHeader.h"
#include "vek/LogLevel.h"

#include <gtest/gtest.h>

#include <QMap>

using vek::HttpHeader;

namespace {

// One block of text with the state expected afterwards. The first line and the fields are compared
// for refused blocks as well, so a row also fixes what a failed parse leaves behind.
struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    const char* firstLine;
    QMap<QString, QString> fields;  // the whole record afterwards
    const char* logText;            // a line that must be logged; "" for none
};

// The line end of HTTP; standing alone it is also the blank line that closes a header.
const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

TEST(HttpHeader, ParsesBlocksAsTheTableSays) {
    // Only CRLF ends a line. With LF alone nothing is stored, but a bare LF further down keeps the
    // fields before it, here A. A field line without a colon or key is logged and passed over
    // without failing the block. Just one blank after the colon is removed, so "c:  v " keeps " v
    // ", and the key stays as written, even as "Host ". The last of several equal keys wins.
    // Reading goes on after the blank line, but a last line without CRLF is not stored.
    const ParseCase cases[] = {
        {"request", "GET /a/b.html HTTP/1.1\r\nHost: srv:8080\r\n\r\n", true,
         "GET /a/b.html HTTP/1.1", {{"Host", "srv:8080"}}, "FirstLine::scanRequestLine - strLine"},
        {"status", "HTTP/1.1 404 Not Found\r\n\r\n", true, "HTTP/1.1 404 Not Found", {}, ""},
        {"LF only", "GET / HTTP/1.1\nHost: x\n\n", false, "", {},
         "Header::from_String_old - strange1"},
        {"bare LF in a field", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\nC: 3\r\n\r\n", false,
         "GET / HTTP/1.1", {{"A", "1"}}, "Header::from_String_old - strange2"},
        {"no colon", "GET / HTTP/1.1\r\nnocolon\r\nA: 1\r\n\r\n", true, "GET / HTTP/1.1",
         {{"A", "1"}}, "HttpHeader::addKeyVal, *p == 0, keyVal 'nocolon'"},
        {"empty key", "GET / HTTP/1.1\r\n: v\r\n\r\n", true, "GET / HTTP/1.1", {},
         "HttpHeader::addKeyVal, s.length:3, key.length == 0"},
        {"blanks after colon", "GET / HTTP/1.1\r\na:v\r\nb: v\r\nc:  v \r\n\r\n", true,
         "GET / HTTP/1.1", {{"a", "v"}, {"b", "v"}, {"c", " v "}}, ""},
        {"key kept as written", "GET / HTTP/1.1\r\nHost :x\r\n\r\n", true, "GET / HTTP/1.1",
         {{"Host ", "x"}}, ""},
        {"after the blank line", "GET / HTTP/1.1\r\n\r\nAfter: 1\r\nLast: 2", true,
         "GET / HTTP/1.1", {{"After", "1"}}, ""},
        {"repeated key", "GET / HTTP/1.1\r\nA: 1\r\nA: 2\r\n\r\n", true, "GET / HTTP/1.1",
         {{"A", "2"}}, ""},
        {"two tokens", "GET /\r\n\r\n", false, "GET /", {},
         "HttpHeader::from_String_old - first line is not HTTP"},
        {"status without code", "HTTP/1.1\r\n\r\n", false, "HTTP/1.1", {},
         "FirstLine::scanResponseLine - toks.size() < 2, we have 1 token"},
    };
    vektest::CaptureLogger log;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the flush, lines still on their way from the previous row could arrive after the
        // clear and count for this one.
        log.flush();
        log->clear();
        HttpHeader h;
        EXPECT_EQ(h.fromString(QString::fromLatin1(c.text)), c.ok);
        EXPECT_EQ(h.firstLine.line, QString::fromLatin1(c.firstLine));
        EXPECT_EQ(h.getAttributes(), c.fields);
        log.flush();
        // Rows with an empty text make no claim about the log, so they are left out.
        if (*c.logText) { EXPECT_TRUE(log->contains(QString::fromLatin1(c.logText))); }
    }
}

TEST(HttpHeader, RequestAndStatusAccessors) {
    HttpHeader get;
    ASSERT_TRUE(get.fromString(QStringLiteral("GET /a/b.html HTTP/1.1\r\nHost: srv:8080\r\n\r\n")));
    EXPECT_TRUE(get.isRequest());
    EXPECT_EQ(get.firstLine.getRequestType(), vek::GET);
    EXPECT_EQ(get.getResource(), QStringLiteral("/a/b.html"));
    EXPECT_TRUE(get.firstLine.isHttp11());
    EXPECT_FALSE(get.firstLine.isHttp1());
    EXPECT_FALSE(get.firstLine.isHttp2());
    // The field holds "srv:8080"; host and port are taken apart when they are asked for.
    EXPECT_EQ(get.getHost(), QStringLiteral("srv"));
    EXPECT_EQ(get.getPort(), 8080u);
    // A request has no status code, and 0 says so.
    EXPECT_EQ(get.getCode(), 0u);
    EXPECT_FALSE(get.firstLine.isRequest());  // tells the code, not the flag

    vektest::CaptureLogger log;
    HttpHeader status;
    ASSERT_TRUE(status.fromString(QStringLiteral("HTTP/1.1 404 Not Found\r\n\r\n")));
    EXPECT_FALSE(status.isRequest());
    EXPECT_EQ(status.getCode(), 404u);
    EXPECT_TRUE(status.is404());
    EXPECT_TRUE(status.firstLine.isRequest());
    // A resource exists only in a first line of three tokens. "HTTP/1.1 404 Not Found" splits into
    // four, so the result is empty and the reason is logged.
    EXPECT_EQ(status.getResource(), QString());
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("FirstLine::getResource - toks.size() != 3, we have 4 token")));

    // The constructor writes the status line itself, and the code can be read back without a
    // separate call to scan it.
    const HttpHeader made(500, QStringLiteral("Internal"), 0);
    EXPECT_EQ(made.firstLine.line, QStringLiteral("HTTP/1.0 500 Internal"));
    EXPECT_EQ(made.getCode(), 500u);
    EXPECT_FALSE(made.isRequest());

    // A copy carries the scanned first line with it.
    const HttpHeader copy = get;
    // Resource and port must be available from the copy without parsing the text again.
    EXPECT_EQ(copy.getResource(), QStringLiteral("/a/b.html"));
    EXPECT_EQ(copy.getPort(), 8080u);
}

// Holds for a block refused at its very first line end. If the fault comes later, the parts read
// up to there stay in the header, as the table above shows for a bare LF in a field.
TEST(HttpHeader, FailedParseLeavesTheHeaderAsItWas) {
    HttpHeader h;
    ASSERT_TRUE(h.fromString(QStringLiteral("GET /x HTTP/1.0\r\nA: 1\r\n\r\n")));
    // Taken before the failing call, so that line and fields can be compared with the earlier
    // state.
    const HttpHeader before = h;
    EXPECT_FALSE(h.fromString(QStringLiteral("POST /y HTTP/1.1\nB: 2\n\n")));
    EXPECT_EQ(h.firstLine.line, before.firstLine.line);
    EXPECT_EQ(h.getAttributes(), before.getAttributes());
    EXPECT_TRUE(h.firstLine.isHttp1());
}

TEST(HttpHeader, FieldLinesWithoutFirstLine) {
    vektest::CaptureLogger log;
    HttpHeader h;
    h.firstLine.line = QStringLiteral("kept");
    // Here LF is enough to end a line, unlike in fromString, and the lone CR leaves no trace in
    // the value of B. The field after the empty line is not stored. The first line is not touched,
    // so text set earlier stays.
    EXPECT_TRUE(h.fromStringWithoutFirstLine(QStringLiteral("A: 1\r\nB:\r2\n\nC: 3")));
    EXPECT_EQ(h.getAttributes(), (QMap<QString, QString>{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(h.firstLine.line, QStringLiteral("kept"));
    // Empty input counts as a failure and is logged.
    EXPECT_FALSE(h.fromStringWithoutFirstLine(QString()));
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("HttpHeader::fromStringWithoutFirstLine, s == ''")));
}

TEST(HttpHeader, WritesFieldsInKeyOrderWithCRLF) {
    HttpHeader h;
    // A header with neither first line nor fields still writes the closing blank line.
    EXPECT_EQ(h.toStringCRLF(), kCRLF);
    h.setUserAgent(QStringLiteral("u"));
    h.setAccept(QStringLiteral("a"));
    h.setCacheControl(QStringLiteral("c"));
    // The order comes from the keys and not from the calls: the fields were set as u, a, c.
    EXPECT_EQ(h.toStringCRLF(),
              QStringLiteral("Accept: a\r\nCACHE-CONTROL: c\r\nUser-Agent: u\r\n\r\n"));
    h.firstLine.setAnswerCode(404);
    EXPECT_EQ(h.firstLine.line, QStringLiteral("HTTP/1.0 404 OK"));
    // The code can be read at once, with no separate scan after setAnswerCode.
    EXPECT_EQ(h.getCode(), 404u);
    EXPECT_TRUE(h.toStringCRLF().startsWith(QStringLiteral("HTTP/1.0 404 OK\r\nAccept: a\r\n")));

    // What is written parses back to the same header.
    HttpHeader back;
    // The parse only works if the written text has a valid first line and CRLF after each line, so
    // this ties writer and reader together.
    ASSERT_TRUE(back.fromString(h.toStringCRLF()));
    EXPECT_EQ(back.getAttributes(), h.getAttributes());
    EXPECT_EQ(back.getCode(), 404u);
}

TEST(HttpHeader, LineEndsInFieldsNeverReachTheWire) {
    vektest::CaptureLogger log;
    HttpHeader h;
    // Written out as it is, this value would end its line and make "X: y" a field of its own. Such
    // a field is left out as a whole when the header is written, and the fields around it stay.
    h.setUserAgent(QStringLiteral("a\r\nX: y"));
    h.setString(QStringLiteral("Bad\nKey"), QStringLiteral("v"));
    h.setAccept(QStringLiteral("ok"));
    const QString text = h.toStringCRLF();
    EXPECT_EQ(text, QStringLiteral("Accept: ok\r\n\r\n"));
    EXPECT_FALSE(text.contains(QStringLiteral("X: y")));
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("field 'User-Agent' holds a line end")));
    // The line feed in the key is logged as %0A, so the message itself remains on one line.
    EXPECT_TRUE(log->contains(QStringLiteral("field 'Bad%0AKey' holds a line end")));
}

TEST(HttpHeader, GetResourceFromUrls) {
    struct UrlCase {
        const char* url;
        const char* firstLine;  // "" when nothing may change
        const char* host;
    };
    // A blank in the path becomes %20, because a raw one would split the request line into more
    // than three tokens. Escapes already in the URL stay as they are: %0D%0A is not turned into a
    // real line end. For https the header is left unchanged and a line is logged.
    const UrlCase cases[] = {
        {"srv/index.html?x=1", "GET /index.html HTTP/1.1", "srv"},
        {"http://srv:81/a/b.txt", "GET /a/b.txt HTTP/1.1", "srv"},
        {"srv/a b", "GET /a%20b HTTP/1.1", "srv"},
        {"srv/a%0D%0AX:%20y", "GET /a%0D%0AX:%20y HTTP/1.1", "srv"},
        {"https://srv/x", "", ""},
    };
    vektest::CaptureLogger log;
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        log.flush();
        log->clear();
        HttpHeader h;
        h.setGetResource(QString::fromLatin1(c.url));
        EXPECT_EQ(h.firstLine.line, QString::fromLatin1(c.firstLine));
        EXPECT_EQ(h.getString(QStringLiteral("HOST"), QString()), QString::fromLatin1(c.host));
        EXPECT_EQ(h.host(), QString());  // "HOST", not "Host"
        EXPECT_EQ(h.firstLine.tokens.size(), 0u);  // not scanned
        if (!*c.firstLine) {
            log.flush();
            EXPECT_TRUE(log->contains(
                QStringLiteral("HttpHeader::setGetResource - 'https' not supported yet!")));
            // A refused URL has written no request line, so the split below would not find the
            // parts it expects.
            continue;
        }
        // Exactly one request line, then HOST and the blank line.
        const QStringList lines = h.toStringCRLF().split(kCRLF);
        // Request line, HOST line and two empty strings, which come from the CRLF of the last
        // field and that of the blank line. ASSERT is needed because the next lines index into the
        // list.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], QString::fromLatin1(c.firstLine));
        EXPECT_EQ(lines[1], QStringLiteral("HOST: ") + QString::fromLatin1(c.host));
    }
}

TEST(HttpHeader, HostPortKeepAliveAndNumbers) {
    struct PortCase {
        const char* host;
        QString hostName;
        quint32 port;
    };
    // The host is the text before the first colon. A port that is absent or not a number, as in
    // "srv:abc", falls back to 80, and so does an empty host field.
    const PortCase cases[] = {
        {"srv", "srv", 80}, {"srv:abc", "srv", 80}, {"srv:8080", "srv", 8080},
        {"", "", 80},       {":::", "", 80},        {"[::1]:8080", "[", 80},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.host);
        HttpHeader h;
        h.setHost(QString::fromLatin1(c.host));
        EXPECT_EQ(h.getHost(), c.hostName);
        EXPECT_EQ(h.getPort(), c.port);
    }

    HttpHeader h;
    EXPECT_FALSE(h.isKeepAlive());
    h.setConnection(QStringLiteral("Keep-Alive"));
    // The comparison heeds case, so "Keep-Alive" does not count; the next check shows that the
    // lower-case word is found anywhere in the value.
    EXPECT_FALSE(h.isKeepAlive());
    h.setConnection(QStringLiteral("close, keep-alive"));
    EXPECT_TRUE(h.isKeepAlive());
    h.setConnectionKeepAlive();
    EXPECT_EQ(h.connection(), QStringLiteral("keep-alive"));

    // Larger than 32 bits can hold, so the length must be kept in 64 bits on the way in and out.
    h.setContenLen(1234567890123LL);
    EXPECT_EQ(h.getContentLength(), 1234567890123ULL);
    h.setString(QStringLiteral("Content-Length"), QStringLiteral("many"));
    // A value that is not a number reads as 0, just like a length of zero.
    EXPECT_EQ(h.getContentLength(), 0u);
    EXPECT_FALSE(h.isUpgradeInsecureRequest());
    h.setUpgradeInsecureRequest(1);
    EXPECT_TRUE(h.isUpgradeInsecureRequest());
    h.setMime(QStringLiteral("text/html"));
    EXPECT_EQ(h.contentType(), QStringLiteral("text/html"));
    // The field was never set in this header, so the caller's own default comes back.
    EXPECT_EQ(h.accept(QStringLiteral("def")), QStringLiteral("def"));

    // Keys are case-sensitive: a received Cache-Control is not CACHE-CONTROL.
    ASSERT_TRUE(h.fromString(QStringLiteral("GET / HTTP/1.1\r\nCache-Control: no\r\n\r\n")));
    EXPECT_EQ(h.cacheControl(), QString());
}

TEST(HttpHeader, RequestTypes) {
    EXPECT_EQ(vek::requestTypeFromString(QStringLiteral("GET")), vek::GET);
    EXPECT_EQ(vek::requestTypeFromString(QStringLiteral("HEAD")), vek::HEAD);
    // The lookup itself needs upper case. A scanned first line is more lenient: "get" below is
    // recognised as GET.
    EXPECT_EQ(vek::requestTypeFromString(QStringLiteral("get")), vek::NOT_SUPPORTED);
    EXPECT_EQ(vek::stringFromRequestType(vek::POST), QStringLiteral("POST"));
    EXPECT_EQ(vek::stringFromRequestType(vek::NOT_SUPPORTED), QStringLiteral("NOT_SUPPORTED"));
    // 9 stands for a value outside the named types; the answer must be the fallback text.
    EXPECT_EQ(vek::stringFromRequestType(static_cast<vek::REQUEST_TYPE>(9)),
              QStringLiteral("???stringFromRequestType??? should not be here"));

    vek::FirstLine line(QStringLiteral("get / HTTP/1.0"));
    EXPECT_EQ(line.getRequestType(), vek::NOT_SUPPORTED);  // not scanned yet
    ASSERT_TRUE(line.scanRequestLine());
    EXPECT_EQ(line.getRequestType(), vek::GET);
    // Tabs and repeated blanks separate tokens just as one blank does. The new text has no effect
    // on the type until it is scanned again.
    line.line = QStringLiteral("PUT\t/x  HTTP/2");
    // Success tells only that the line has the right form; PUT passes the scan and is still a type
    // that is not supported.
    ASSERT_TRUE(line.scanRequestLine());
    EXPECT_EQ(line.getRequestType(), vek::NOT_SUPPORTED);
    EXPECT_TRUE(line.isHttp2());
}

TEST(HttpHeader, ListingHidesCredentials) {
    // Created before the parse, so the lines logged by fromString are covered by the search for
    // the secrets at the end.
    vektest::CaptureLogger log;
    HttpHeader h;
    ASSERT_TRUE(h.fromString(QStringLiteral(
        "GET / HTTP/1.1\r\nAuthorization: Basic c2VjcmV0\r\nCookie: id=secret\r\nHost: srv\r\n\r\n")));
    // Both calls list the fields, which is why the counts below are 2. The values of Authorization
    // and Cookie must appear as "***", while Host stays readable.
    h.showContents(2, vek::LOG_INFO);
    h.showContentsOnly(0, vek::LOG_INFO);
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("Authorization: '***'")), 2);
    EXPECT_EQ(log->count(QStringLiteral("Cookie: '***'")), 2);
    EXPECT_EQ(log->count(QStringLiteral("Host: 'srv'")), 2);
    EXPECT_TRUE(log->contains(QStringLiteral("<<<GET / HTTP/1.1>>>")));
    // The number in brackets is the count of fields: Authorization, Cookie and Host.
    EXPECT_TRUE(log->contains(QStringLiteral("Header [3]")));
    // Goes through all captured lines and not just the listing, since parsing the header writes to
    // the same log.
    for (const QString& line : log->texts()) {
        EXPECT_FALSE(line.contains(QStringLiteral("c2VjcmV0")));
        EXPECT_FALSE(line.contains(QStringLiteral("id=secret")));
    }
}

/*
 * Checks the extension table of vek::Mime in both directions, and what happens when a caller
 * writes through the result of operator[]. A miss yields the object's defaultType and adds no
 * entry, so the table keeps its 11 entries, but an assignment to a miss changes the answer for
 * later misses.
 */
#include "vek/Mime.h"

#include <gtest/gtest.h>

TEST(MimeTable, LooksUpExtensionsAndTypes) {
    vek::Mime mime;
    const QString octet = QStringLiteral("application/octet-stream");
    const struct {
        const char* extension;
        const char* type;
    } lookups[] = {{"png", "image/png"}, {"htm", "text/html"},  {"css", "text/html"},
                   {"txt", "text/html"}, {"jpeg", "image/jpeg"}, {"gz", "application/x-gzip"},
                   {"PNG", nullptr},     {".png", nullptr},     {"bmp", nullptr}};
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.extension);
        // A null type marks a miss. Upper case and a leading dot both miss, because the key is
        // compared exactly as given.
        EXPECT_EQ(mime[QString::fromLatin1(l.extension)], l.type ? QString::fromLatin1(l.type) : octet);
    }
    // css, htm and txt share this type; the reverse lookup returns css, the first of them in key
    // order.
    EXPECT_EQ(mime.mimeToExtension(QStringLiteral("text/html")), QStringLiteral("css"));
    EXPECT_EQ(mime.mimeToExtension(QStringLiteral("image/jpeg")), QStringLiteral("jpeg"));
    EXPECT_EQ(mime.mimeToExtension(QStringLiteral("image/x-icon")), QStringLiteral("ico"));
    EXPECT_EQ(mime.mimeToExtension(octet), QString());
    EXPECT_EQ(mime.table.size(), 11);
}

TEST(MimeTable, WritingThroughAMissChangesTheDefault) {
    vek::Mime mime;
    mime[QStringLiteral("bmp")] = QStringLiteral("image/bmp");
    EXPECT_EQ(mime[QStringLiteral("xyz")], QStringLiteral("image/bmp"));
    EXPECT_EQ(mime.defaultType, QStringLiteral("image/bmp"));
    EXPECT_EQ(mime.table.size(), 11);
    EXPECT_FALSE(mime.table.contains(QStringLiteral("bmp")));

    mime[QStringLiteral("png")] = QStringLiteral("image/apng");  // a hit writes the entry
    const vek::Mime copy = mime;
    EXPECT_EQ(copy.table.value(QStringLiteral("png")), QStringLiteral("image/apng"));
    // A new object starts with the original entry, so the write above stayed within its own object
    // and the copy.
    EXPECT_EQ(vek::Mime()[QStringLiteral("png")], QStringLiteral("image/png"));
}

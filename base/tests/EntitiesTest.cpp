/*
 * Pins down how text becomes decimal character references and is read back, and how directory
 * parts are cut from paths and joined with names. Tables of inputs and expected results drive the
 * checks, and a failing row prints its input. The round trip ties both directions together: what
 * the encoder writes, the decoder must restore unchanged.
 */
#include "vek/Entities.h"
#include "vek/PathTools.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

// Code units above 128 become decimal references, as do characters listed in extra. U+1F600 is
// held as the units 0xD83D and 0xDE00, hence 55357 and 56832.
TEST(Entities, Encode) {
    struct Case {
        QString text, extra, want;
    };
    const Case cases[] = {
        {QString(QChar(0xE4)), QString(), "&#228;"},
        {"a<b>c", "<>", "a&#60;b&#62;c"},
        {QString(QChar(0x80)), QString(), QString(QChar(0x80))},  // 128 itself stays
        {QString(QChar(0x81)), QString(), "&#129;"},
        {"plain", QString(), "plain"},
        {QString(), "<", QString()},
        {QString::fromUtf8("😀"), QString(), "&#55357;&#56832;"},  // each surrogate on its own
        {"aA", "a", "&#97;A"},                                    // extra is case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(vek::encode_entities(c.text, c.extra), c.want) << c.text.toStdString();
    EXPECT_EQ(vek::encode_char(QChar('A')), QStringLiteral("&#65;"));
}

// Only closed decimal references are decoded; hexadecimal, named and unclosed ones stay as
// written. 65601 is 0x10041, whose low 16 bits are 0x41, the letter A.
TEST(Entities, Decode) {
    struct Case {
        QString text, want;
    };
    const Case cases[] = {
        {"&#72;&#105;&#72;", "HiH"},
        {"&#x41;", "&#x41;"},
        {"&amp;", "&amp;"},
        {"a&#228;b", QString("a") + QChar(0xE4) + "b"},
        {"&#;", "&#;"},
        {"&#65", "&#65"},
        {"&#65601;", "A"},                               // low 16 bits
        {"&#99999999999999999999;", QString(QChar(0))},  // too long for a number
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vek::decode_entities(c.text), c.want) << c.text.toStdString();
}

TEST(Entities, RoundTrip) {
    const QString text = QString::fromUtf8("Grüße <b> & 世界 😀 100%");
    const QString encoded = vek::encode_entities(text, QStringLiteral("<>&"));
    // The bound is 128, not 127, because the encoder leaves U+0080 as it is.
    for (QChar c : encoded) EXPECT_LE(c.unicode(), 128);
    EXPECT_EQ(vek::decode_entities(encoded), text);
}

TEST(PathTools, DirPath) {
    struct Case {
        QString path, want;
    };
    const Case cases[] = {
        {"", ""},
        {"a", ""},
        {"ab", "ab"},
        {"a/b", "a"},
        {"/x", "/x"},  // a separator at the first place does not count
        {"main.xml", "main.xml"},
        {"/data/x.txt", "/data"},
        {"/data/", "/data"},
        {"C:\\data\\x.txt", "C:\\data"},
        {"a\\b/c", "a\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(vek::getDirPath(c.path), c.want) << c.path.toStdString();
    // Only the first 2047 characters count.
    const QString longPath = "/a/" + QString(3000, 'x') + "/y";
    // The last slash sits at index 3003, past the limit, so the cut falls at index 2.
    EXPECT_EQ(vek::getDirPath(longPath), QStringLiteral("/a"));
}

// Backslashes in the base come out as slashes, and ".." is joined on without being collapsed.
TEST(PathTools, AbsPath) {
    struct Case {
        QString base, name, want;
    };
    const Case cases[] = {
        {"/cfg/main.xml", "parts/a.xml", "/cfg/parts/a.xml"},
        {"/cfg/", "x.xml", "/cfg/x.xml"},
        {"/cfg/sub/main.xml", "../x.xml", "/cfg/sub/../x.xml"},
        {"cfg\\main.xml", "x.xml", "cfg/x.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vek::getAbsPath(c.base, c.name), c.want) << c.base.toStdString();
}

TEST(PathTools, NoDriveLetters) {
    for (const char* path : {"/", "C:", "C:/", "d:\\", "/tmp", "1:"}) {
        const QFileInfo info(QString::fromLatin1(path));
        EXPECT_EQ(vek::drive_num_from_path(info), -1) << path;
        EXPECT_FALSE(vek::is_drive(info)) << path;
    }
}

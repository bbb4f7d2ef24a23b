#include "vek/Entities.h"
#include "vek/MemSearch.h"
#include "vek/PathTools.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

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
        {"&#65601;", "A"},                                          // low 16 bits
        {"&#99999999999999999999;", QString(QChar(0))},            // too long for a number
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vek::decode_entities(c.text), c.want) << c.text.toStdString();
}

TEST(Entities, RoundTrip) {
    const QString text = QString::fromUtf8("Grüße <b> & 世界 😀 100%");
    const QString encoded = vek::encode_entities(text, QStringLiteral("<>&"));
    for (QChar c : encoded)
        EXPECT_LE(c.unicode(), 128);
    EXPECT_EQ(vek::decode_entities(encoded), text);
}

namespace {
long long at(const char* buffer, const char* hit) { return hit ? hit - buffer : -1; }
}  // namespace

TEST(MemSearch, FindsFirstMatch) {
    struct Case {
        const char* buffer;
        const char* pattern;
        bool ignoreCase;
        long long pos;
    };
    const Case cases[] = {
        {"xab", "ab", false, 1},  {"ab", "ab", false, 0},     {"aaab", "aab", false, 1},
        {"ABCabc", "abc", true, 0}, {"ABCabc", "abc", false, 3}, {"abcABC", "ABC", true, 0},
        {"xyz", "a", false, -1},  {"ab", "abc", false, -1},  {"a-Zz", "zZ", true, 2},
        {"abcab", "b", false, 1},  {"aaaa", "aaaa", false, 0}, {"aaa!", "!", false, 3},
    };
    for (const Case& c : cases) {
        const auto size = uint64_t(std::strlen(c.buffer));
        const auto len = uint64_t(std::strlen(c.pattern));
        EXPECT_EQ(at(c.buffer, vek::memSearch(c.buffer, size, c.pattern, len, c.ignoreCase)), c.pos)
            << c.buffer << " / " << c.pattern;
    }
    // The match may not run past the given size.
    const char* text = "abcd";
    EXPECT_EQ(vek::memSearch(text, 3, "cd", 2, false), nullptr);
    // Bytes beyond ASCII compare exactly, also blind to case.
    const QByteArray utf8 = QString::fromUtf8("xÄy").toUtf8();
    EXPECT_EQ(at(utf8.constData(), vek::memSearch(utf8.constData(), uint64_t(utf8.size()), QString::fromUtf8("Äy"), true)), 1);
    EXPECT_EQ(vek::memSearch(utf8.constData(), uint64_t(utf8.size()), QString::fromUtf8("äy"), true), nullptr);
}

TEST(MemSearch, RefusesEmptyInput) {
    const char* text = "abc";
    EXPECT_EQ(vek::memSearch(text, 3, "a", 0, false), nullptr);
    EXPECT_EQ(vek::memSearch(text, 0, "a", 1, false), nullptr);
    EXPECT_EQ(vek::memSearch(text, 2, "abc", 3, false), nullptr);
    EXPECT_EQ(vek::memSearch(text, 3, QString(), false), nullptr);
}

TEST(MemSearch, WholeWords) {
    struct Case {
        const char* buffer;
        const char* word;
        bool ignoreCase;
        long long pos;
    };
    const Case cases[] = {
        {"concat cat", "cat", false, 7}, {"cat.", "cat", false, 0},  {"cats", "cat", false, -1},
        {"(Cat)", "cat", true, 1},       {"(Cat)", "cat", false, -1}, {"bobcat", "cat", false, -1},
        {"cat", "cat", false, 0},        {"xcat cat", "cat", false, 5},
    };
    for (const Case& c : cases) {
        const auto size = uint64_t(std::strlen(c.buffer));
        EXPECT_EQ(at(c.buffer, vek::memSearchWord(c.buffer, size, QString::fromLatin1(c.word), c.ignoreCase)), c.pos)
            << c.buffer << " / " << c.word;
    }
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
    for (const Case& c : cases)
        EXPECT_EQ(vek::getDirPath(c.path), c.want) << c.path.toStdString();
    // Only the first 2047 characters count.
    const QString longPath = "/a/" + QString(3000, 'x') + "/y";
    EXPECT_EQ(vek::getDirPath(longPath), QStringLiteral("/a"));
}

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

/*
 * Pins down two random sources: the MersenneTwister class and the gRand functions over the C
 * library. Exact sequences are checked first, then the bounds of the draws, the sizes of filled
 * buffers and texts, and last the draws that must end the process. A generator built without
 * arguments starts from the fixed key, so most tests here repeat exactly from run to run. The
 * fatal draws run in a child process, chosen by a name that the parameterized test passes on the
 * command line.
 */
#include "TableRows.h"
#include "ChildProcess.h"

#include "vek/MersenneTwister.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using vek::MersenneTwister;

// Published reference output of MT19937 for the key {0x123, 0x234, 0x345, 0x456}.
TEST(MersenneTwister, ReferenceKeyGivesPublishedSequence) {
    const uint32_t expected[] = {1067595299u, 955945823u,  477289528u, 4107218783u, 4228976476u,
                                 3344332714u, 3355579695u, 227628506u, 810200273u,  2591290167u};
    // With false the generator starts from the fixed key; true would seed it differently in each
    // run.
    MersenneTwister mt(false, 0x10000);
    for (uint32_t e : expected) EXPECT_EQ(mt.genrand_int32(), e);
    EXPECT_EQ(mt.seedingKind(), 1);
    // Seeding by key first seeds by value with 19650218, the constant of the reference algorithm,
    // and seed() reports that value. The key itself shows only in its length of four words.
    EXPECT_EQ(mt.seed(), 19650218u);
    EXPECT_EQ(mt.keyLength(), 4);
}

TEST(MersenneTwister, ReproducibleRandomNameInEveryRun) {
    MersenneTwister mt(false, 0x10000);
    EXPECT_STREQ(mt.randString(9), "VNUPSRTHM");
    // No arguments must mean the same as (false, 0x10000), at least for the sequence.
    MersenneTwister again;
    EXPECT_STREQ(again.randString(9), "VNUPSRTHM");
}

// Seeding by value is the standard's recurrence; std::mt19937 implements the same generator.
// Runs past two block regenerations.
TEST(MersenneTwister, SeedByValueMatchesStandardGenerator) {
    for (uint32_t seed : {0u, 1u, 5489u, 4294967295u}) {
        MersenneTwister mt;
        mt.init_genrand(seed);
        std::mt19937 ref(seed);
        // The state is a block of 624 words, so 1500 draws use two whole blocks (1248) and 252
        // words of a third.
        for (int i = 0; i < 1500; ++i)
            ASSERT_EQ(mt.genrand_int32(), ref()) << "seed " << seed << " draw " << i;
        EXPECT_EQ(mt.seedingKind(), 256);
        EXPECT_EQ(mt.seed(), seed);
    }
}

TEST(MersenneTwister, PerRunSeededGeneratorsGiveDifferentNames) {
    MersenneTwister first(true, 0x10000);
    // QByteArray compares by content, where two char pointers would compare by address.
    const QByteArray a(first.randString(9));
    QThread::msleep(2);  // a different microsecond for the second seed
    MersenneTwister second(true, 0x10000);
    const QByteArray b(second.randString(9));
    EXPECT_NE(first.seed(), second.seed());
    EXPECT_NE(a, b);
    // Rules out that the flag was ignored and the fixed key used.
    EXPECT_NE(a, QByteArray("VNUPSRTHM"));
}

TEST(MersenneTwister, DrawsStayInTheirRanges) {
    MersenneTwister mt;
    for (int i = 0; i < 5000; ++i) {
        // Both ends belong to the range: 5 to 5 has width 5 - 5 + 1 = 1 and can give nothing but
        // 5.
        EXPECT_EQ(mt.nextIntRange(5, 5), 5);
        const int r = mt.nextIntRange(-3, 3);
        EXPECT_TRUE(r >= -3 && r <= 3) << r;
        const unsigned u = mt.nextUINTRange(10u, 12u);
        EXPECT_TRUE(u >= 10u && u <= 12u) << u;
        // Here the bound is excluded, unlike the upper end of nextIntRange: 7 gives 0 to 6.
        const int n = mt.nextInt(7);
        EXPECT_TRUE(n >= 0 && n < 7) << n;
        const QChar chin = mt.next_chin_char(true);
        EXPECT_TRUE(chin.unicode() >= 0x4F00 && chin.unicode() <= 0x520F) << chin.unicode();
        const QChar wide = mt.next_chin_char(false);
        EXPECT_TRUE(wide.unicode() >= 0x400 && wide.unicode() <= 0x9FFF) << wide.unicode();
        const QChar greek = mt.next_greek_char();
        EXPECT_TRUE(greek.unicode() >= 0x391 && greek.unicode() <= 0x3C9) << greek.unicode();
        const QChar uni = mt.next_unicode_char(QChar('a'), QChar('c'));
        EXPECT_TRUE(uni >= QChar('a') && uni <= QChar('c'));
        const double d = mt.nextDoubleRange(-2.0, 3.0);
        EXPECT_TRUE(d >= -2.0 && d <= 3.0) << d;
        const double pm = mt.nextDoublePlusMinus();
        EXPECT_TRUE(pm >= -1.0 && pm <= 1.0) << pm;
        // The three differ at zero: genrand_real3 excludes it, the other two may return it. None
        // may reach 1.
        const double r2 = mt.genrand_real2(), r3 = mt.genrand_real3(), r53 = mt.genrand_res53();
        EXPECT_TRUE(r2 >= 0.0 && r2 < 1.0);
        EXPECT_TRUE(r3 > 0.0 && r3 < 1.0);
        EXPECT_TRUE(r53 >= 0.0 && r53 < 1.0);
        EXPECT_TRUE(QString("{}.!").contains(mt.next_word_delimiter(QStringLiteral("{}.!"))));
    }
}

// The full 32-bit range wraps in 32 bits and still yields values.
TEST(MersenneTwister, WideRangesDoNotOverflow) {
    MersenneTwister mt;
    for (int i = 0; i < 1000; ++i) {
        // The width is 4000000001, more than a signed int holds (2147483647) but within 32
        // unsigned bits.
        const int r = mt.nextIntRange(-2000000000, 2000000000);
        EXPECT_TRUE(r >= -2000000000 && r <= 2000000000) << r;
        // The width is 0xFFFFFFFF, the largest that does not wrap to zero. The value goes
        // unchecked; the draw only has to return.
        mt.nextUINTRange(1u, 0xFFFFFFFFu);
    }
}

TEST(MersenneTwister, NextBoolIsTrueFiveTimesInEleven) {
    MersenneTwister mt;
    int trues = 0;
    const int draws = 110000;
    for (int i = 0; i < draws; ++i) trues += mt.nextBool() ? 1 : 0;
    // About 50000 of the 110000 draws should be true. The tolerance of 0.01 is 1100 draws, over
    // six standard deviations (about 165 each), and the fixed key makes the count the same in
    // every run.
    EXPECT_NEAR(double(trues) / draws, 5.0 / 11.0, 0.01);
}

// Twin generators show how many outputs a draw consumes.
TEST(MersenneTwister, LetterDrawsConsumeOneOrTwoOutputs) {
    struct Case {
        bool upper;
        int consumed;
    };
    // Both twins start with the same sequence. One draws a letter, the other skips the expected
    // number of outputs; their next outputs agree only if the letter took exactly that many. With
    // upper false a letter costs two outputs and may be of either case.
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        MersenneTwister a, b;
        const char letter = a.nextAsciiLetter(c.upper);
        EXPECT_TRUE((letter >= 'A' && letter <= 'Z') ||
                    (!c.upper && letter >= 'a' && letter <= 'z'));
        for (int i = 0; i < c.consumed; ++i) b.genrand_int32();
        EXPECT_EQ(a.genrand_int32(), b.genrand_int32()) << "upper " << c.upper;
    }
}

TEST(MersenneTwister, FillsWriteTheirBytes) {
    MersenneTwister mt;
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // The length includes the terminating zero: 1 writes the zero alone and leaves buf[1] as it
    // was, 5 writes four letters and a zero at index 4.
    mt.fillCharArray(buf, 1, 'a', 'z');
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 'x');

    mt.fillCharArray(buf, 5, 'a', 'c');
    EXPECT_EQ(buf[4], 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(buf[i] >= 'a' && buf[i] <= 'c');

    QByteArray a("pre");
    // The fill appends: 3 bytes present plus 100 new ones make 103.
    mt.fillQByteArray(a, 100, 200, 255);
    ASSERT_EQ(a.size(), 103);
    EXPECT_TRUE(a.startsWith("pre"));
    // Plain char may be signed, and 200 would then read as -56 and fail the comparison.
    for (int i = 3; i < a.size(); ++i) EXPECT_GE(static_cast<uchar>(a.at(i)), 200);
    // The full byte range: every value truncated to a byte.
    EXPECT_EQ(mt.randQByteArray(1000, 0, 255).size(), 1000);
}

TEST(MersenneTwister, OverlongTextIsCutToTheBuffer) {
    MersenneTwister mt(false, 0x10000);
    // The buffer holds 0x10000 = 65536 bytes including the terminating zero, which leaves 65535
    // for text.
    const QByteArray s(mt.randString(0x10000));
    EXPECT_EQ(s.size(), 65535);
    for (char c : s) ASSERT_TRUE(c >= 'A' && c <= 'Z');
    // Exactly buffer size - 1 is also cut (to the same length).
    EXPECT_EQ(QByteArray(mt.randString(65535)).size(), 65535);

    // Names and lines share this limit: 16 bytes leave room for 15 characters of either.
    mt.resizeInternalStringBuffer(16);
    EXPECT_EQ(QByteArray(mt.randString(100)).size(), 15);
    EXPECT_EQ(QByteArray(mt.randLine(100, 4, true, '.')).size(), 15);
}

TEST(MersenneTwister, RandomLinesAreWordsWithTheirEnd) {
    struct Case {
        size_t count, maxWord;
        bool upper;
        char end;
    };
    // The shortest rows are the edges: a count of 1 leaves room for the end mark alone, a count of
    // 2 for one letter and the mark.
    const Case cases[] = {
        {1, 1, true, '!'}, {2, 1, false, '.'}, {40, 5, true, '.'}, {80, 8, false, '?'}};
    MersenneTwister mt;
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const QByteArray line(mt.randLine(c.count, c.maxWord, c.upper, c.end));
        ASSERT_EQ(size_t(line.size()), c.count);
        EXPECT_EQ(line.back(), c.end);
        // Stops before the last character, which is the end mark and no letter or space.
        for (int i = 0; i + 1 < line.size(); ++i) {
            const char ch = line.at(i);
            const bool ok =
                ch == ' ' || (ch >= 'A' && ch <= 'Z') || (!c.upper && ch >= 'a' && ch <= 'z');
            EXPECT_TRUE(ok) << line.constData();
        }
        if (c.count > 1) {
            EXPECT_NE(line.at(0), ' ');
        }
    }
}

TEST(GRand, CLibraryDraws) {
    vek::gRandIni();
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded, unlike in nextIntRange, so 5 to 6 can give only 5.
        EXPECT_EQ(vek::gRand(5, 6), 5);
        const int r = vek::gRand(-4, 4);
        EXPECT_TRUE(r >= -4 && r < 4) << r;
        const int n = vek::gRand(3);
        EXPECT_TRUE(n >= 0 && n < 3);
    }
    char buf[64];
    vek::gRandBuffer(buf, sizeof buf);
    // The fill must not produce 255. Without the cast a signed char would hold -1 there and the
    // check could never fail.
    for (char c : buf) EXPECT_NE(static_cast<uchar>(c), 255);
    // A length of zero or less gives an empty string and does not end the process.
    EXPECT_TRUE(vek::gRandString(0).isEmpty());
    EXPECT_TRUE(vek::gRandString(-3).isEmpty());
    const QString s = vek::gRandString(12);
    ASSERT_EQ(s.size(), 12);
    for (QChar c : s) EXPECT_TRUE(c >= QChar('A') && c <= QChar('Z'));
}

// Draws whose range or source is empty would divide by zero: they end the process.
VEK_TEST_CHILD(randomPrecondition) {
    // The last argument names the violation. If the draw returns, or no branch knows the name, the
    // child exits with 0 and the parent's check for 1 fails.
    const QString which = QString::fromLocal8Bit(argv[argc - 1]);
    MersenneTwister mt;
    char buf[4];
    if (which == "nextInt0") mt.nextInt(0);
    if (which == "nextIntNegative") mt.nextInt(-3);
    // Width -1 - 0 + 1 = 0.
    if (which == "rangeWidth0") mt.nextIntRange(0, -1);
    // Width 0xFFFFFFFF - 0 + 1 wraps to 0 in 32 bits; the byte fill below has the same bounds.
    if (which == "uintWidth0") mt.nextUINTRange(0u, 0xFFFFFFFFu);
    if (which == "emptyDelimiters") mt.next_word_delimiter(QString());
    if (which == "fillCharArray0") mt.fillCharArray(buf, 0, 0, 255);
    if (which == "fillWidth0") {
        QByteArray a;
        mt.fillQByteArray(a, 3, 0, 0xFFFFFFFFu);
    }
    if (which == "randLineCount0") mt.randLine(0, 3, true, '.');
    if (which == "randLineWord0") mt.randLine(5, 0, true, '.');
    if (which == "unicodeBackwards") mt.next_unicode_char(QChar('z'), QChar('a'));
    if (which == "gRand0") vek::gRand(0);
    // With the upper bound excluded, 4 to 4 holds no value.
    if (which == "gRandEmpty") vek::gRand(4, 4);
    return 0;
}

// One test per violation, so the children (each waits before it ends) run side by side.
class RandomPrecondition : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomPrecondition, EndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("randomPrecondition", {GetParam()});
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_FALSE(r.crashed);
    // The path in the output ties the exit to the generator's own check, for the gRand cases too,
    // and not to another failure with code 1.
    EXPECT_TRUE(r.all().contains("tools/rand/MersenneTwister")) << r.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(MersenneTwister, RandomPrecondition,
                         ::testing::Values("nextInt0", "nextIntNegative", "rangeWidth0",
                                           "uintWidth0", "emptyDelimiters", "fillCharArray0",
                                           "fillWidth0", "randLineCount0", "randLineWord0",
                                           "unicodeBackwards", "gRand0", "gRandEmpty"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             // The string becomes part of the test's name, so it must be unique
                             // and made of letters, digits or underscores.
                             return std::string(row.param);
                         });

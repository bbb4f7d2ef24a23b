/*
 * Checks a colour of four float channels, from its construction and packed or toolkit forms to the
 * table where named colours are registered and looked up. That table is static and shared by the
 * tests in the process: createColor adds to it and nothing here removes an entry. The counts of 28
 * and 29 names therefore depend on the tests running once, in the order written. Refused colours
 * are checked through captured log lines, and the call that ends the process runs in a child
 * process.
 */
#include "CaptureAppender.h"
#include "vek/LogLevel.h"
#include "ChildProcess.h"

#include "vek/GMath.h"
#include "vek/plind/Color4.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vek::Color4;

namespace {
// One expected entry of the table. The constant is held by reference, so the checks read the
// library's own object, and the channels are whole numbers from 0 to 255.
struct NamedColor {
    const char* name;
    const Color4& constant;
    int r, g, b;
};
}  // namespace

TEST(Color4, NamedTableFromLibraryLoad) {
    const NamedColor table[] = {
        {"black", Color4::black, 0, 0, 0},           {"blue", Color4::blue, 0, 0, 255},
        {"brown", Color4::brown, 165, 42, 42},       {"coral", Color4::coral, 255, 127, 80},
        {"cornflowerBlue", Color4::cornflowerBlue, 100, 149, 237},
        {"cyan", Color4::cyan, 0, 255, 25},          {"darkBlue", Color4::darkBlue, 0, 0, 139},
        {"darkGoldenrod1", Color4::darkGoldenrod1, 255, 185, 15},
        {"darkGreen", Color4::darkGreen, 0, 102, 51},
        {"darkMagenta", Color4::darkMagenta, 139, 0, 139},
        {"darkOrange", Color4::darkOrange, 255, 140, 0},
        {"darkRed", Color4::darkRed, 139, 0, 0},     {"dark_gray", Color4::dark_gray, 64, 64, 64},
        {"gold", Color4::gold, 255, 215, 0},         {"gray", Color4::gray, 128, 128, 128},
        {"green", Color4::green, 0, 255, 0},         {"lightBlue", Color4::lightBlue, 173, 216, 230},
        {"light_gray", Color4::light_gray, 192, 192, 192},
        {"magenta", Color4::magenta, 255, 0, 255},   {"mediumBlue", Color4::mediumBlue, 0, 0, 205},
        {"mistyRose", Color4::mistyRose, 255, 228, 225},
        {"orange", Color4::orange, 255, 200, 0},     {"pink", Color4::pink, 255, 192, 203},
        {"red", Color4::red, 255, 0, 0},             {"swing_gray", Color4::swing_gray, 212, 212, 212},
        {"tomato", Color4::tomato, 255, 99, 71},     {"white", Color4::white, 255, 255, 255},
        {"yellow", Color4::yellow, 255, 255, 0},
    };
    // The vector starts with two entries to show that getKeyArray appends and returns how many it
    // added, not the new size: 28 added makes 30. Only the added part is sorted.
    std::vector<QString> names{"first", "second"};
    EXPECT_EQ(Color4::getKeyArray(names), 28u);
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[0], "first");
    EXPECT_EQ(names[1], "second");
    EXPECT_TRUE(std::is_sorted(names.begin() + 2, names.end()));
    for (const NamedColor& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Color4::hasColor(c.name));
        EXPECT_EQ(c.constant.getName(), c.name);
        // Exact comparison works because the expected value is computed by the same float
        // division, such as 165 / 255.0f for brown.
        EXPECT_EQ(c.constant.getRed(), c.r / 255.0f);
        EXPECT_EQ(c.constant.getGreen(), c.g / 255.0f);
        EXPECT_EQ(c.constant.getBlue(), c.b / 255.0f);
        // Every named colour has alpha 0, unlike the default colour, whose alpha is 1. Code that
        // takes alpha as opacity must set it itself.
        EXPECT_EQ(c.constant.getAlpha(), 0.0f);
        const Color4 stored = Color4::getColorByName(c.name);
        EXPECT_TRUE(stored == c.constant);
        EXPECT_EQ(stored.getName(), c.name);
        // Comparing addresses shows that the lookup returns the entry in the map and no copy of
        // it.
        EXPECT_EQ(&Color4::getColorRefByName(c.name), &Color4::getColorMap().at(c.name));
    }
    // INVALID is a constant of the class but not an entry of the table, so it cannot be found by
    // name.
    EXPECT_FALSE(Color4::hasColor("INVALID"));
    EXPECT_FALSE(Color4::INVALID.isValid());
    EXPECT_TRUE(Color4::INVALID.getName().isEmpty());
}

// Whole numbers are divided by 255, so 51 becomes 0.2, while float channels are stored as given.
// The test also covers which operations keep the name.
TEST(Color4, ConstructorsAndChannelArray) {
    const Color4 def;
    EXPECT_EQ(def.toString(), "[0.00, 0.00, 0.00, 1.00]");
    EXPECT_TRUE(def.getName().isEmpty());
    const Color4 ints(255, 51, 0, 255);
    EXPECT_EQ(ints.getGreen(), 51 / 255.0f);
    EXPECT_EQ(ints.getAlpha(), 1.0f);
    Color4 named("mine", 0.1f, 0.2f, 0.3f, 0.4f);
    // The pointer leads to the colour's own channels in the order red, green, blue, alpha, so
    // writing through it changes the colour without any range check.
    const float* array = named.getAsArray();
    EXPECT_EQ(array[0], 0.1f);
    EXPECT_EQ(array[1], 0.2f);
    EXPECT_EQ(array[2], 0.3f);
    EXPECT_EQ(array[3], 0.4f);
    named.getAsArray()[3] = 0.9f;  // the node attribute fills colours this way
    EXPECT_EQ(named.getAlpha(), 0.9f);
    // Takes the name and the colour channels from the other colour and replaces only alpha.
    const Color4 half(named, 0.5f);
    EXPECT_EQ(half.getName(), "mine");
    EXPECT_EQ(half.getAlpha(), 0.5f);
    EXPECT_EQ(half.getBlue(), 0.3f);
    // Alpha is left out: (0.1 + 0.2 + 0.3) / 3 is 0.2, while all four channels would give 0.375
    // with the alpha of 0.9.
    EXPECT_FLOAT_EQ(named.getRGBAverage(), 0.2f);

    // Packed words: 0xAABBGGRR; the constructor ignores the alpha byte.
    const Color4 packed(0x80FF0000u);
    EXPECT_EQ(packed.toString(), "[0.00, 0.00, 1.00, 1.00]");
    Color4 assigned("keep", 0.f, 0.f, 0.f, 0.f);
    // Assigning a packed word replaces all four channels, with alpha set to 1 although the word's
    // top byte is 0, and leaves the name alone.
    assigned = 0x000000FFu;
    EXPECT_EQ(assigned.toString(), "[1.00, 0.00, 0.00, 1.00]");
    EXPECT_EQ(assigned.getName(), "keep");

    Color4 gone = Color4::white;
    // Marking a colour invalid keeps its name, so a name is no proof of a usable colour.
    gone.setInValid();
    EXPECT_FALSE(gone.isValid());
    EXPECT_EQ(gone.getName(), "white");
}

// A colour counts as invalid when red equals the marker MIN_FLOAT. The marker in another channel
// does not matter, and NaN in red is valid because it does not equal the marker.
TEST(Color4, ValidityLooksAtRedOnly) {
    const float m = vek::GMath::MIN_FLOAT;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color4 c;
        bool valid;
    } cases[] = {
        {Color4(m, 0.5f, 0.5f, 0.5f), false},
        {Color4(0.5f, m, 0.5f, 0.5f), true},
        {Color4(0.5f, 0.5f, m, m), true},
        {Color4(nan, 0.f, 0.f, 0.f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.c.isValid(), c.valid) << c.c.toString().toStdString();
    // NaN never compares equal, not even to itself.
    const Color4 withNan(0.f, nan, 0.f, 0.f);
    EXPECT_FALSE(withNan == withNan);
    EXPECT_TRUE(Color4(0.f, 0.f, 0.f, 1.f).isSame(Color4()));
    // Equality has no tolerance: an alpha of 0.999 already differs from 1.
    EXPECT_FALSE(Color4(0.f, 0.f, 0.f, 0.999f) == Color4());
}

// Looking up by value compares alpha too, so pure red is found as "red" only with alpha 0. No
// match gives an empty name.
TEST(Color4, LookUpByNameAndByValue) {
    EXPECT_EQ(Color4::getNameFromColor(Color4::black), "black");
    // The default colour has alpha 1, the named black alpha 0.
    EXPECT_EQ(Color4::getNameFromColor(Color4()), "");
    EXPECT_EQ(Color4::getNameFromColor(Color4(1.f, 0.f, 0.f, 0.f)), "red");
    const Color4 unknown = Color4::getColorByName("noSuchColour");
    EXPECT_FALSE(unknown.isValid());
    // An invalid colour prints as four zeros, just like black with alpha 0, so the text cannot be
    // used to tell them apart.
    EXPECT_EQ(unknown.toString(), "[0.00, 0.00, 0.00, 0.00]");
    // The lookup by reference answers with the shared INVALID object for an unknown name, while
    // the lookup by value gives a colour of its own.
    EXPECT_EQ(&Color4::getColorRefByName("noSuchColour"), &Color4::INVALID);
    EXPECT_FALSE(Color4::hasColor("Red"));  // names are case-sensitive
}

TEST(Color4, CreateColorChecksRangeAndKnownNames) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());

    // A known name wins over the channels passed in: the stored red comes back, the 0.5 values are
    // dropped and an error is logged.
    const Color4 again = Color4::createColor("red", .5f, .5f, .5f, 1.f);
    EXPECT_EQ(again.toString(), "[1.00, 0.00, 0.00, 0.00]");
    EXPECT_EQ(again.getName(), "red");
    EXPECT_EQ(Color4::red.getRed(), 1.0f);

    const Color4 out = Color4::createColor("new1", 1.5f, 0.f, 0.f, 0.f);
    EXPECT_FALSE(out.isValid());
    EXPECT_FALSE(Color4::hasColor("new1"));
    // Red and green are both out of range, but checking stops at the first, so only red is logged.
    const Color4 twoOut = Color4::createColor("new2", -0.5f, 2.f, 0.f, 0.f);
    EXPECT_FALSE(twoOut.isValid());
    Color4::createColor("new3", 0.f, 0.f, 0.f, 1.01f);
    EXPECT_FALSE(Color4::hasColor("new3"));

    const Color4 fresh = Color4::createColor("new4", 0.25f, 0.5f, 0.75f, 1.f);
    EXPECT_EQ(fresh.getName(), "new4");
    EXPECT_TRUE(Color4::hasColor("new4"));
    EXPECT_TRUE(Color4::getColorByName("new4") == Color4(0.25f, 0.5f, 0.75f, 1.f));
    std::vector<QString> names;
    // The 28 names of the library plus "new4"; the three refused names left nothing behind. The
    // packed colour below is added after this count.
    EXPECT_EQ(Color4::getKeyArray(names), 29u);

    // Packed: the alpha byte is read; a word without one gives alpha 0.
    const Color4 blueish = Color4::createColor("packedBlue", 0x00FF0000u);
    EXPECT_EQ(blueish.toString(), "[0.00, 0.00, 1.00, 0.00]");
    EXPECT_EQ(Color4(0x00FF0000u).toString(), "[0.00, 0.00, 1.00, 1.00]");
    // Same channels as the named blue: the smaller name answers.
    EXPECT_EQ(Color4::getNameFromColor(blueish), "blue");

    log.flush();
    using vektest::ExpectedLine;
    vektest::expectLinesInOrder(
        log, {ExpectedLine{vek::LOG_ERROR, "Color4::createMat, 'red' already in map"},
              ExpectedLine{vek::LOG_ERROR, "Color4::createMat, r:1.500000 out of 0->1 range"},
              ExpectedLine{vek::LOG_ERROR, "Color4::createMat, r:-0.500000 out of 0->1 range"},
              ExpectedLine{vek::LOG_ERROR, "Color4::createMat, a:1.010000 out of 0->1 range"}});
    EXPECT_FALSE(log->contains("g:2.000000"));
    // One line for each of the four refused calls, and none for the two that succeeded.
    EXPECT_EQ(log->count("Color4::createMat"), 4);
}

TEST(Color4, PackedWordsAndToolkitColours) {
    EXPECT_EQ(vek::fromRGB(255, 0, 0), 0xFFFF0000u);
    // Only the low byte of each argument is kept: 0x1FF gives 0xFF and 0x102 gives 0x02. The top
    // byte is set to 0xFF.
    EXPECT_EQ(vek::fromRGB(0x1FF, 0x102, 0x3), 0xFFFF0203u);  // bytes masked
    // fromRGB puts red in the third byte, where the getters read blue, so a word it built reads
    // back with red and blue exchanged. Words for the getters carry red in the lowest byte.
    EXPECT_EQ(vek::getRed(vek::fromRGB(255, 0, 0)), 0u);
    EXPECT_EQ(vek::getBlue(vek::fromRGB(255, 0, 0)), 255u);
    const unsigned int word = 0x80402010u;
    EXPECT_EQ(vek::getRed(word), 0x10u);
    EXPECT_EQ(vek::getGreen(word), 0x20u);
    EXPECT_EQ(vek::getBlue(word), 0x40u);
    EXPECT_EQ(vek::getAlpha(word), 0x80u);
    EXPECT_EQ(vek::getRedF(word), 16 / 255.0f);
    EXPECT_EQ(vek::getAlphaF(word), 128 / 255.0f);
    EXPECT_EQ(vek::getGreenF(0xFF00u), 1.0f);
    EXPECT_EQ(vek::getBlueF(0u), 0.0f);

    // Both ends belong to the range. NaN is reported as inside, since it compares neither below 0
    // nor above 1.
    const struct {
        float x;
        bool out;
    } ranges[] = {{0.f, false}, {1.f, false}, {-0.0001f, true}, {1.0001f, true},
                  {std::numeric_limits<float>::quiet_NaN(), false},
                  {std::numeric_limits<float>::infinity(), true}};
    for (const auto& r : ranges) EXPECT_EQ(vek::isOutOf_0_1_Range(r.x), r.out) << r.x;

    // Alpha is carried over like the other channels, so a named colour becomes a fully transparent
    // QColor.
    const QColor q = Color4::from_Color4(Color4::coral);
    EXPECT_EQ(q.red(), 255);
    EXPECT_EQ(q.green(), 127);
    EXPECT_EQ(q.blue(), 80);
    EXPECT_EQ(q.alpha(), 0);
    const Color4 back = Color4::from_QColor(QColor(0, 255, 0, 255));
    EXPECT_TRUE(back == Color4(0.f, 1.f, 0.f, 1.f));
    EXPECT_TRUE(back.getName().isEmpty());
}

TEST(Color4, ShowValuesLogsOneLine) {
    vektest::CaptureLogger log;
    Color4::tomato.showValues("tomato", 4);
    log.flush();
    // The values are the stored fractions, here 99 / 255 and 71 / 255 for green and blue. The 4
    // passed to showValues comes back as the last field of the expected line.
    vektest::expectLinesInOrder(
        log, {vektest::ExpectedLine{vek::LOG_DEBUG, "'tomato' 1.000000 0.388235 0.278431 0.000000", 4}},
        true);
}

VEK_TEST_CHILD(color4NullLabel) {
    Color4::red.showValues(nullptr, 0);
    // Reached only if showValues returns; the exit code would then be 0 and the test below would
    // fail.
    return 0;
}

TEST(Color4, NullLabelEndsTheProcess) {
    // The name must match the one given to VEK_TEST_CHILD above.
    const vektest::ChildResult r = vektest::runChild("color4NullLabel");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("name == NULL")) << r.all().toStdString();
}

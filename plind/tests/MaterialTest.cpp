/*
 * Checks the table of named materials and the two ways of making one: from a text of ten numbers,
 * or from ten floats. The text form enters its result in the table under the given name, while the
 * float form leaves the table alone. That table is shared by the tests of one process, so the
 * count of 24 in the first test holds only while no text form has added a name before it. Where
 * messages are checked, a CaptureLogger is set up before the calls and flushed before it is read.
 */
#include "CaptureAppender.h"
#include "vek/LogLevel.h"

#include "vek/plind/Material.h"

#include <gtest/gtest.h>

using vek::Color4;
using vek::Material;

TEST(Material, NamedTableFromLibraryLoad) {
    const struct {
        const char* name;
        const Material& constant;
        // Written as a product with 128 and not as a rounded decimal, because the comparison below
        // is exact: .25f * 128 gives 32, while 0.21794872f * 128 has no short decimal form.
        float shininess;
        float ambientRed;
        float specularBlue;
    } table[] = {
        {"black-plastic", Material::black_plastic, .25f * 128, 0.0f, 0.50f},
        {"black-rubber", Material::black_rubber, .078125f * 128, 0.02f, 0.4f},
        {"brass", Material::brass, 0.21794872f * 128, 0.329412f, 0.807843f},
        {"bronze", Material::bronze, 0.2f * 128, 0.2125f, 0.166721f},
        {"chrome", Material::chrome, 0.6f * 128, 0.25f, 0.774597f},
        {"copper", Material::copper, 0.1f * 128, 0.19125f, 0.086014f},
        {"cyan-plastic", Material::cyan_plastic, .25f * 128, 0.0f, 0.50196078f},
        {"cyan-rubber", Material::cyan_rubber, .078125f * 128, 0.0f, 0.7f},
        {"emerald", Material::emerald, 0.6f * 128, 0.0215f, 0.633f},
        {"gold", Material::gold, 0.4f * 128, 0.24725f, 0.366065f},
        {"green-plastic", Material::green_plastic, .25f * 128, 0.0f, 0.45f},
        {"green-rubber", Material::green_rubber, .078125f * 128, 0.0f, 0.04f},
        {"jade", Material::jade, 0.1f * 128, 0.135f, 0.316228f},
        {"obsidian", Material::obsidian, 0.3f * 128, 0.05375f, 0.346435f},
        {"pearl", Material::pearl, 0.088f * 128, 0.25f, 0.296648f},
        {"red-plastic", Material::red_plastic, .25f * 128, 0.0f, 0.6f},
        {"red-rubber", Material::red_rubber, .078125f * 128, 0.05f, 0.04f},
        {"ruby", Material::ruby, 0.6f * 128, 0.1745f, 0.626959f},
        {"silver", Material::silver, 0.4f * 128, 0.19225f, 0.508273f},
        {"turquoise", Material::turquoise, 0.1f * 128, 0.1f, 0.306678f},
        {"white-plastic", Material::white_plastic, .25f * 128, 0.0f, 0.70f},
        {"white-rubber", Material::white_rubber, .078125f * 128, 0.05f, 0.7f},
        {"yellow-plastic", Material::yellow_plastic, .25f * 128, 0.0f, 0.50f},
        {"yellow-rubber", Material::yellow_rubber, .078125f * 128, 0.05f, 0.04f},
    };
    // Together with the 24 distinct names in the table, this shows that the library registers
    // these and no others at load.
    EXPECT_EQ(Material::getMaterialMap().size(), 24u);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Stops here for a missing name, as the lookup by reference would hand back
        // Material::INVALID and the checks after it would report misleading differences.
        ASSERT_TRUE(Material::hasMaterial(row.name));
        const Material& stored = Material::getMaterialRefByName(row.name);
        EXPECT_TRUE(stored.isSame(row.constant));
        EXPECT_EQ(stored.getName(), row.name);
        EXPECT_TRUE(stored.isValid());
        EXPECT_EQ(stored.getShininess(), row.shininess);
        EXPECT_EQ(stored.getAmbient().getRed(), row.ambientRed);
        EXPECT_EQ(stored.getSpecular().getBlue(), row.specularBlue);
        EXPECT_EQ(stored.getAmbient().getAlpha(), 1.0f);
        EXPECT_EQ(stored.getDiffuse().getAlpha(), 1.0f);
        EXPECT_TRUE(stored.getEmission() == Color4(0.f, 0.f, 0.f, 1.f));
    }
    // These expected values are rounded decimals, so the comparison allows the small float error
    // that EXPECT_EQ would reject.
    EXPECT_FLOAT_EQ(Material::copper.getShininess(), 12.8f);
    EXPECT_FLOAT_EQ(Material::brass.getShininess(), 27.897436f);
    EXPECT_EQ(Material::brass.getDiffuse().toString(), "[0.78, 0.57, 0.11, 1.00]");
}

TEST(Material, TextFormReadsTenNumbers) {
    vektest::CaptureLogger log;
    struct Case {
        const char* name;
        const char* text;
        const char* ambient;
        const char* diffuse;
        const char* specular;
        // The numbers fill ambient, diffuse and specular, three each, and the tenth times 128 is
        // the shininess. Absent or unreadable ones count as 1: in m1 the third number is missing,
        // so ambient ends in 1.00 and shininess is 128. A colour part outside 0 to 1 also becomes
        // 1, even -3 in m6. A shininess outside 0 to 255 becomes 80: m3 gives 2 * 128 = 256.
        // Blanks, tabs and semicolons separate, and anything after the tenth entry is ignored.
        float shininess;
    } cases[] = {
        {"m1", "0.5 0.5", "[0.50, 0.50, 1.00, 1.00]", "[1.00, 1.00, 1.00, 1.00]",
         "[1.00, 1.00, 1.00, 1.00]", 128.f},
        {"m2", "1.2 0 0 0 0 0 0 0 0 0.5", "[1.00, 0.00, 0.00, 1.00]", "[0.00, 0.00, 0.00, 1.00]",
         "[0.00, 0.00, 0.00, 1.00]", 64.f},
        {"m3", "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 2", "[0.10, 0.20, 0.30, 1.00]",
         "[0.40, 0.50, 0.60, 1.00]", "[0.70, 0.80, 0.90, 1.00]", 80.f},
        {"m4", "0 0 0 0 0 0 0 0 0 -0.1", "[0.00, 0.00, 0.00, 1.00]", "[0.00, 0.00, 0.00, 1.00]",
         "[0.00, 0.00, 0.00, 1.00]", 80.f},
        {"m5", "0.1;0.2;0.3;0.4;0.5;0.6;0.7;0.8;0.9;0.25", "[0.10, 0.20, 0.30, 1.00]",
         "[0.40, 0.50, 0.60, 1.00]", "[0.70, 0.80, 0.90, 1.00]", 32.f},
        {"m6", "\t0.1 ;  x 0.3 0 -3 0 0 0 0 abc extra 7", "[0.10, 1.00, 0.30, 1.00]",
         "[0.00, 1.00, 0.00, 1.00]", "[0.00, 0.00, 0.00, 1.00]", 128.f},
        {"m7", "", "[1.00, 1.00, 1.00, 1.00]", "[1.00, 1.00, 1.00, 1.00]",
         "[1.00, 1.00, 1.00, 1.00]", 128.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Material m = Material::createMat(c.name, c.text);
        EXPECT_EQ(m.getName(), c.name);
        EXPECT_TRUE(m.isValid());
        EXPECT_EQ(m.getAmbient().toString(), c.ambient);
        EXPECT_EQ(m.getDiffuse().toString(), c.diffuse);
        EXPECT_EQ(m.getSpecular().toString(), c.specular);
        EXPECT_EQ(m.getEmission().toString(), "[0.00, 0.00, 0.00, 1.00]");
        EXPECT_EQ(m.getShininess(), c.shininess);
        // The text form has stored the material as a side effect, so it can now be found by name.
        ASSERT_TRUE(Material::hasMaterial(c.name));
        EXPECT_TRUE(Material::getMaterialByName(c.name).isSame(m));
    }
    log.flush();
    using vektest::ExpectedLine;
    // The messages follow the order of the cases: m2, m3, m4, m6.
    vektest::expectLinesInOrder(
        log,
        {ExpectedLine{vek::LOG_ERROR,
                      "Material::createMat, r:1.200000 outta range, must be between 0.0 and 1.0"},
         ExpectedLine{vek::LOG_ERROR, "Material::createMat, shininess '256.000000' outta range 0-255"},
         ExpectedLine{vek::LOG_ERROR,
                      "Material::createMat, shininess '-12.800000' outta range 0-255"},
         ExpectedLine{vek::LOG_ERROR,
                      "Material::createMat, g:-3.000000 outta range, must be between 0.0 and 1.0"}});
    // Four messages in all, so the unreadable "x" and "abc" in m6 and the missing numbers in m1
    // and m7 are replaced without a word.
    EXPECT_EQ(log->count("Material::createMat"), 4);
}

TEST(Material, KnownNamesAndTheFloatForm) {
    vektest::CaptureLogger log;
    // For a name already in the table, the text is ignored and the stored material returned. Had
    // the numbers been used, the shininess would be 1 * 128 = 128 and not 12.8.
    const Material copper = Material::createMat("copper", "0.9 0.9 0.9 0.9 0.9 0.9 0.9 0.9 0.9 1");
    EXPECT_TRUE(copper.isSame(Material::copper));
    EXPECT_FLOAT_EQ(copper.getShininess(), 12.8f);

    // The float form builds a new material even for a known name. Its last argument is the
    // shininess itself, without the factor 128, and is not held to 255.
    const Material loose =
        Material::createMat("copper", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 300.f);
    EXPECT_EQ(loose.getShininess(), 300.f);  // taken as it is
    EXPECT_EQ(loose.getSpecular().toString(), "[0.70, 0.80, 0.90, 1.00]");
    EXPECT_TRUE(loose.isValid());
    // The loose material of the same name has not replaced the table's entry.
    EXPECT_TRUE(Material::getMaterialRefByName("copper").isSame(Material::copper));
    const Material beyond =
        Material::createMat("floatOnly", 2.f, -1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f);
    // Colour parts are not checked in the float form either: 2 stays 2, where the text form would
    // have stored 1.
    EXPECT_EQ(beyond.getAmbient().getRed(), 2.f);
    EXPECT_FALSE(Material::hasMaterial("floatOnly"));
    log.flush();
    // None of the calls above logs, not even for 300, 2 or -1.
    EXPECT_EQ(log->count("Material::"), 0);

    const Material invalid = Material::getMaterialByName("INVALID");
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.getName(), "INVALID");
    // Addresses are compared, as every unknown name must lead to the one shared INVALID object and
    // not to a copy.
    EXPECT_EQ(&Material::getMaterialRefByName("unknown"), &Material::INVALID);
    // INVALID is the answer for a failed lookup, not an entry, so asking for it by name reports
    // nothing found.
    EXPECT_FALSE(Material::hasMaterial("INVALID"));
}

TEST(Material, SamenessCopiesAndText) {
    const Material a = Material::createMat("a", 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.3f, 0.3f,
                                           0.3f, 10.f);
    const Material b = Material::createMat("b", 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.3f, 0.3f,
                                           0.3f, 10.f);
    // All numbers agree and the names differ, so the name takes part in the comparison.
    EXPECT_FALSE(a.isSame(b));
    Material c(a);
    EXPECT_TRUE(c.isSame(a));
    c.setValid(false);
    EXPECT_TRUE(c.isSame(a));  // the flag is not compared
    Material d;
    EXPECT_EQ(d.getShininess(), 0.f);
    EXPECT_TRUE(d.isValid());
    // The assignment carries over the name and the valid flag too: d was valid before and takes
    // the false set on c. After the move, c is not read again.
    d = std::move(c);
    EXPECT_FALSE(d.isValid());
    EXPECT_EQ(d.getName(), "a");
    // The order is ambient, diffuse, specular, emission, shininess. The name is not part of this
    // text.
    EXPECT_EQ(a.toString(),
              "[0.10, 0.10, 0.10, 1.00] - [0.20, 0.20, 0.20, 1.00] - [0.30, 0.30, 0.30, 1.00] - "
              "[0.00, 0.00, 0.00, 1.00] - 10.000000");

    vektest::CaptureLogger log;
    // The argument 2 indents the heading, and the colours follow at 6. The shininess reads
    // 76.800003 because 0.6f * 128 is not exactly 76.8 in float, which six decimals reveal.
    Material::ruby.showValues(2);
    log.flush();
    using vektest::ExpectedLine;
    vektest::expectLinesInOrder(
        log,
        {ExpectedLine{vek::LOG_DEBUG, "Material 'ruby' - shininess:76.800003", 2},
         ExpectedLine{vek::LOG_DEBUG, "'ambient' 0.174500 0.011750 0.011750 1.000000", 6},
         ExpectedLine{vek::LOG_DEBUG, "'diffuse' 0.614240 0.041360 0.041360 1.000000", 6},
         ExpectedLine{vek::LOG_DEBUG, "'specular' 0.727811 0.626959 0.626959 1.000000", 6},
         ExpectedLine{vek::LOG_DEBUG, "'emission' 0.000000 0.000000 0.000000 1.000000", 6}},
        true);
}

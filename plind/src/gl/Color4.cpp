/*
 * Holds an RGBA colour as four floats and keeps a process-wide map from names to colours.
 * createColor checks the channels, registers a new name and returns a copy; lookups read the same
 * map and fall back to INVALID. Packed integers are unpacked byte by byte through byteToFloat. The
 * named constants at the end register themselves through createColor during static initialisation,
 * so the map has to exist before them.
 */
#include "vek/plind/Color4.h"

#include "vek/ExitHandling.h"
#include "vek/GMath.h"
#include "vek/inline/Logger_inline.h"

#include <QColor>

namespace vek {

namespace {
// The mask keeps just the low 8 bits, so callers shift the wanted byte down and need not clear the
// rest; 0x1280 gives 0x80, 128 / 255, about 0.502.
constexpr float byteToFloat(unsigned int v) { return static_cast<float>(v & 0xFFu) / 255.0f; }
}  // namespace

Color4::Color4() : m_red(0.0f), m_green(0.0f), m_blue(0.0f), m_alpha(1.0f) {}

Color4::Color4(float r, float g, float b, float a) : m_red(r), m_green(g), m_blue(b), m_alpha(a) {}

// Integer channels are on a 0 to 255 scale and are not clamped. The argument types pick the
// overload: Color4(1, 1, 1, 1) is nearly black at 1 / 255 per channel, while Color4(1.0f, 1.0f,
// 1.0f, 1.0f) is opaque white.
Color4::Color4(int r, int g, int b, int a)
    : m_red(r / 255.0f), m_green(g / 255.0f), m_blue(b / 255.0f), m_alpha(a / 255.0f) {}

Color4::Color4(const QString& name, float r, float g, float b, float a)
    : NameAble(name), m_red(r), m_green(g), m_blue(b), m_alpha(a) {}

Color4::Color4(const QString& name, int r, int g, int b, int a)
    : NameAble(name),
      m_red(r / 255.0f),
      m_green(g / 255.0f),
      m_blue(b / 255.0f),
      m_alpha(a / 255.0f) {}

// Red is the lowest byte and the top byte is ignored, with alpha fixed at 1: 0x000080FF gives red
// 1, green about 0.502 and blue 0.
Color4::Color4(const unsigned int& rgb)
    : m_red(byteToFloat(rgb)),
      m_green(byteToFloat(rgb >> 8)),
      m_blue(byteToFloat(rgb >> 16)),
      m_alpha(1.0f) {}

Color4::Color4(const Color4& c, float a)
    : NameAble(c), m_red(c.m_red), m_green(c.m_green), m_blue(c.m_blue), m_alpha(a) {}

Color4::~Color4() = default;

// Replaces the channels alone; a name held by the NameAble base stays as it was.
Color4& Color4::operator=(const unsigned int& rgb) {
    m_red = byteToFloat(rgb);
    m_green = byteToFloat(rgb >> 8);
    m_blue = byteToFloat(rgb >> 16);
    m_alpha = 1.0f;
    return *this;
}

void Color4::setValues(float r, float g, float b, float a) {
    m_red = r;
    m_green = g;
    m_blue = b;
    m_alpha = a;
}

void Color4::setInValid() {
    setValues(GMath::MIN_FLOAT, GMath::MIN_FLOAT, GMath::MIN_FLOAT, GMath::MIN_FLOAT);
}

// Red alone carries the mark, so a colour whose red equals GMath::MIN_FLOAT counts as invalid
// whatever its other channels hold.
bool Color4::isValid() const { return m_red != GMath::MIN_FLOAT; }

// Exact float comparison without tolerance, and the name does not take part: 128 / 255 is not
// equal to 0.5.
bool Color4::operator==(const Color4& c) const {
    return m_red == c.m_red && m_green == c.m_green && m_blue == c.m_blue && m_alpha == c.m_alpha;
}

QString Color4::toString() const {
    return QString::asprintf("[%.2f, %.2f, %.2f, %.2f]", m_red, m_green, m_blue, m_alpha);
}

void Color4::showValues(const char* label, int indent) const {
    if (label == nullptr) nullPointerHandling("plind/src/gl/Color4", 350, "name == NULL");
    logDebugF(indent, "'$' $ $ $ $", label, m_red, m_green, m_blue, m_alpha);
}

// The range check comes before the map is touched, so a rejected colour leaves no entry behind. A
// name already present keeps its first colour: the new channels are dropped, the clash is logged
// and the stored colour is returned.
Color4 Color4::createColor(const QString& name, float r, float g, float b, float a) {
    const float channels[4] = {r, g, b, a};
    static const char* const messages[4] = {
        "Color4::createMat, r:$ out of 0->1 range", "Color4::createMat, g:$ out of 0->1 range",
        "Color4::createMat, b:$ out of 0->1 range", "Color4::createMat, a:$ out of 0->1 range"};
    for (int i = 0; i < 4; ++i) {
        if (isOutOf_0_1_Range(channels[i])) {
            logErrorF(messages[i], channels[i]);
            return INVALID;
        }
    }
    ColorMap& map = getColorMap();
    const auto it = map.find(name);
    if (it != map.end()) {
        logErrorF("Color4::createMat, '$' already in map", name);
        return it->second;
    }
    return map.emplace(name, Color4(name, r, g, b, a)).first->second;
}

// A byte divided by 255 stays within 0 to 1, so the range check passes for any packed value. Alpha
// comes from the top byte here, unlike in the constructor that takes a packed value.
Color4 Color4::createColor(const QString& name, unsigned int packed) {
    return createColor(name, byteToFloat(packed), byteToFloat(packed >> 8),
                       byteToFloat(packed >> 16), byteToFloat(packed >> 24));
}

Color4 Color4::getColorByName(const QString& name) { return getColorRefByName(name); }

// Uses find rather than indexing, so asking for an unknown name adds nothing to the map.
const Color4& Color4::getColorRefByName(const QString& name) {
    const ColorMap& map = getColorMap();
    const auto it = map.find(name);
    return it == map.end() ? INVALID : it->second;
}

bool Color4::hasColor(const QString& name) { return getColorMap().count(name) != 0; }

Color4::ColorMap& Color4::getColorMap() {
    // Built on first use, so the named constants below (and any other library's static
    // initialiser) never meet an unbuilt map.
    static ColorMap mapColor;
    return mapColor;
}

// Appends without clearing names, and returns the size of the map, not of the vector: two strings
// already there plus five colours make seven strings and a result of 5.
unsigned int Color4::getKeyArray(std::vector<QString>& names) {
    const ColorMap& map = getColorMap();
    for (const auto& entry : map) names.push_back(entry.first);
    return static_cast<unsigned int>(map.size());
}

// Returns the first match in the map's iteration order, so colours with equal channels share one
// answer. Alpha must match too; no match gives a null QString.
QString Color4::getNameFromColor(const Color4& c) {
    for (const auto& entry : getColorMap()) {
        if (entry.second == c) return entry.first;
    }
    return QString();
}

Color4 Color4::from_QColor(const QColor& c) {
    return Color4(static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                  static_cast<float>(c.blueF()), static_cast<float>(c.alphaF()));
}

QColor Color4::from_Color4(const Color4& c) {
    return QColor::fromRgbF(c.m_red, c.m_green, c.m_blue, c.m_alpha);
}

unsigned int fromRGB(unsigned int r, unsigned int g, unsigned int b) {
    return (0xFFu << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

// These getters read red from the lowest byte and alpha from the highest: 0x80FF4020 gives red 32,
// green 64, blue 255 and alpha 128.
unsigned int getRed(unsigned int packed) { return packed & 0xFFu; }
unsigned int getGreen(unsigned int packed) { return (packed >> 8) & 0xFFu; }
unsigned int getBlue(unsigned int packed) { return (packed >> 16) & 0xFFu; }
unsigned int getAlpha(unsigned int packed) { return (packed >> 24) & 0xFFu; }
float getRedF(unsigned int packed) { return byteToFloat(packed); }
float getGreenF(unsigned int packed) { return byteToFloat(packed >> 8); }
float getBlueF(unsigned int packed) { return byteToFloat(packed >> 16); }
float getAlphaF(unsigned int packed) { return byteToFloat(packed >> 24); }

// Both ends belong to the range: 0.0 and 1.0 are accepted.
bool isOutOf_0_1_Range(float x) { return x < 0.0f || x > 1.0f; }

// Defined after the map's accessor: INVALID first, then the named colours, all in this file.
const Color4 Color4::INVALID(GMath::MIN_FLOAT, GMath::MIN_FLOAT, GMath::MIN_FLOAT,
                             GMath::MIN_FLOAT);

// The stringised identifier becomes the map key, so dark_gray is looked up as "dark_gray". The
// constant is a copy of the map entry. Static initialisers in other source files cannot rely on
// these names being registered yet, since the order between files is not fixed.
#define VEK_NAMED_COLOR(id, r, g, b) \
    const Color4 Color4::id =        \
        Color4::createColor(QStringLiteral(#id), r / 255.0f, g / 255.0f, b / 255.0f, 0.0f);
VEK_NAMED_COLOR(black, 0, 0, 0)
VEK_NAMED_COLOR(blue, 0, 0, 255)
VEK_NAMED_COLOR(brown, 165, 42, 42)
VEK_NAMED_COLOR(coral, 255, 127, 80)
VEK_NAMED_COLOR(cornflowerBlue, 100, 149, 237)
VEK_NAMED_COLOR(cyan, 0, 255, 25)
VEK_NAMED_COLOR(darkBlue, 0, 0, 139)
VEK_NAMED_COLOR(darkGoldenrod1, 255, 185, 15)
VEK_NAMED_COLOR(darkGreen, 0, 102, 51)
VEK_NAMED_COLOR(darkMagenta, 139, 0, 139)
VEK_NAMED_COLOR(darkOrange, 255, 140, 0)
VEK_NAMED_COLOR(darkRed, 139, 0, 0)
VEK_NAMED_COLOR(dark_gray, 64, 64, 64)
VEK_NAMED_COLOR(gold, 255, 215, 0)
VEK_NAMED_COLOR(gray, 128, 128, 128)
VEK_NAMED_COLOR(green, 0, 255, 0)
VEK_NAMED_COLOR(lightBlue, 173, 216, 230)
VEK_NAMED_COLOR(light_gray, 192, 192, 192)
VEK_NAMED_COLOR(magenta, 255, 0, 255)
VEK_NAMED_COLOR(mediumBlue, 0, 0, 205)
VEK_NAMED_COLOR(mistyRose, 255, 228, 225)
VEK_NAMED_COLOR(orange, 255, 200, 0)
VEK_NAMED_COLOR(pink, 255, 192, 203)
VEK_NAMED_COLOR(red, 255, 0, 0)
VEK_NAMED_COLOR(swing_gray, 212, 212, 212)
VEK_NAMED_COLOR(tomato, 255, 99, 71)
VEK_NAMED_COLOR(white, 255, 255, 255)
VEK_NAMED_COLOR(yellow, 255, 255, 0)
#undef VEK_NAMED_COLOR

}  // namespace vek

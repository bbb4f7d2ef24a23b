#pragma once
// Named RGBA colour with four float channels 0..1 (the form fixed-function OpenGL takes), the
// process-wide table of named colours and helpers on packed 32-bit colour words.
#include "vek/NameAble.h"
#include "vek/plind/PlindExport.h"

#include <QString>

#include <map>
#include <vector>

class QColor;

namespace vek {

class VEK_PLIND_EXPORT Color4 : public NameAble {
public:
    using ColorMap = std::map<QString, Color4>;

    Color4();  // 0, 0, 0, alpha 1
    Color4(float r, float g, float b, float a);
    Color4(int r, int g, int b, int a);  // each divided by 255
    Color4(const QString& name, float r, float g, float b, float a);
    Color4(const QString& name, int r, int g, int b, int a);
    // Packed 0xAABBGGRR; the alpha byte is ignored, alpha is 1.
    Color4(const unsigned int& rgb);
    Color4(const Color4& other) = default;
    Color4(const Color4& c, float alpha);
    ~Color4() override;

    Color4& operator=(const Color4& other) = default;
    Color4& operator=(const unsigned int& rgb);  // as the packed constructor; the name stays

    float getRed() const { return m_red; }
    float getGreen() const { return m_green; }
    float getBlue() const { return m_blue; }
    float getAlpha() const { return m_alpha; }
    // The four channels red, green, blue, alpha next to each other.
    const float* getAsArray() const { return &m_red; }
    float* getAsArray() { return &m_red; }
    float getRGBAverage() const { return (m_red + m_green + m_blue) / 3.0f; }

    void setAlpha(float a) { m_alpha = a; }
    void setValues(float r, float g, float b, float a);
    void setInValid();
    // Looks at red alone.
    bool isValid() const;

    // Channels only; names are not compared.
    bool operator==(const Color4& c) const;
    bool operator!=(const Color4& c) const { return !(*this == c); }
    bool isSame(const Color4& c) const { return *this == c; }

    // "[%.2f, %.2f, %.2f, %.2f]"
    QString toString() const override;
    void showValues(const char* label, int indent) const;

    // Enters a new named colour; a channel out of 0..1 or a known name is logged.
    static Color4 createColor(const QString& name, float r, float g, float b, float a);
    static Color4 createColor(const QString& name, unsigned int packed);  // 0xAABBGGRR
    static Color4 getColorByName(const QString& name);
    static const Color4& getColorRefByName(const QString& name);
    static bool hasColor(const QString& name);
    static ColorMap& getColorMap();
    // Appends the names in map order; returns the map's size.
    static unsigned int getKeyArray(std::vector<QString>& names);
    static QString getNameFromColor(const Color4& c);
    static Color4 from_QColor(const QColor& c);
    static QColor from_Color4(const Color4& c);
    static void showColorMap(int, int, int) {}

    static const Color4 INVALID;

    static const Color4 black;
    static const Color4 blue;
    static const Color4 brown;
    static const Color4 coral;
    static const Color4 cornflowerBlue;
    static const Color4 cyan;
    static const Color4 darkBlue;
    static const Color4 darkGoldenrod1;
    static const Color4 darkGreen;
    static const Color4 darkMagenta;
    static const Color4 darkOrange;
    static const Color4 darkRed;
    static const Color4 dark_gray;
    static const Color4 gold;
    static const Color4 gray;
    static const Color4 green;
    static const Color4 lightBlue;
    static const Color4 light_gray;
    static const Color4 magenta;
    static const Color4 mediumBlue;
    static const Color4 mistyRose;
    static const Color4 orange;
    static const Color4 pink;
    static const Color4 red;
    static const Color4 swing_gray;
    static const Color4 tomato;
    static const Color4 white;
    static const Color4 yellow;

private:
    float m_red;
    float m_green;
    float m_blue;
    float m_alpha;
};

// The toolkit's 0xAARRGGBB with alpha 255 (not the 0xAABBGGRR the readers below take).
VEK_PLIND_EXPORT unsigned int fromRGB(unsigned int r, unsigned int g, unsigned int b);
VEK_PLIND_EXPORT unsigned int getRed(unsigned int packed);
VEK_PLIND_EXPORT unsigned int getGreen(unsigned int packed);
VEK_PLIND_EXPORT unsigned int getBlue(unsigned int packed);
VEK_PLIND_EXPORT unsigned int getAlpha(unsigned int packed);
VEK_PLIND_EXPORT float getRedF(unsigned int packed);
VEK_PLIND_EXPORT float getGreenF(unsigned int packed);
VEK_PLIND_EXPORT float getBlueF(unsigned int packed);
VEK_PLIND_EXPORT float getAlphaF(unsigned int packed);
// NaN gives false.
VEK_PLIND_EXPORT bool isOutOf_0_1_Range(float x);

}  // namespace vek

#pragma once
// Named surface description of fixed-function OpenGL lighting (ambient, diffuse, specular,
// emission and shininess) with the process-wide table of classic named materials.
#include "vek/plind/Color4.h"

#include <map>

namespace vek {

class VEK_PLIND_EXPORT Material : public NameAble {
public:
    using MaterialMap = std::map<QString, Material>;

    Material();
    Material(const Material& other);
    Material(Material&& other);
    ~Material() override;
    Material& operator=(const Material& other);
    Material& operator=(Material&& other);

    // Ten numbers (ambient, diffuse, specular rgb, shininess / 128) split at blanks, tabs and
    // semicolons; missing or unreadable numbers count as 1. Enters the result in the map; a
    // known name gives the stored material and reads nothing.
    static Material createMat(const char* name, const char* text);
    // Values taken as they are (shininess not scaled); the map is not touched.
    static Material createMat(const char* name, float ar, float ag, float ab, float dr, float dg,
                              float db, float sr, float sg, float sb, float shininess);
    static Material getMaterialByName(const QString& name);
    static Material& getMaterialRefByName(const QString& name);
    static bool hasMaterial(const QString& name);
    static MaterialMap& getMaterialMap();
    static void showMaterailMap(int, int, int) {}

    bool isValid() const { return valid; }
    void setValid(bool on) { valid = on; }
    // Colours, shininess and name; the valid flag is not compared.
    bool isSame(const Material& m) const;

    QString toString() const override;
    void showValues(int indent) const;

    const Color4& getAmbient() const { return ambient; }
    const Color4& getDiffuse() const { return diffuse; }
    const Color4& getSpecular() const { return specular; }
    const Color4& getEmission() const { return emission; }
    float getShininess() const { return shininess; }

    static Material INVALID;

    static const Material black_plastic;
    static const Material black_rubber;
    static const Material brass;
    static const Material bronze;
    static const Material chrome;
    static const Material copper;
    static const Material cyan_plastic;
    static const Material cyan_rubber;
    static const Material emerald;
    static const Material gold;
    static const Material green_plastic;
    static const Material green_rubber;
    static const Material jade;
    static const Material obsidian;
    static const Material pearl;
    static const Material red_plastic;
    static const Material red_rubber;
    static const Material ruby;
    static const Material silver;
    static const Material turquoise;
    static const Material white_plastic;
    static const Material white_rubber;
    static const Material yellow_plastic;
    static const Material yellow_rubber;

private:
    void assignFrom(const Material& other);

    Color4 ambient;
    Color4 diffuse;
    Color4 specular;
    Color4 emission;
    float shininess = 0.0f;
    bool valid = true;
};

}  // namespace vek

/*
 * Describes a surface by four colours and a shininess, and keeps a process-wide map of named
 * materials. The text form of createMat parses and registers a material, while the form taking
 * floats only builds one. Lookups return INVALID for an unknown name. The constants at the end
 * fill the map during static initialisation. Copying and moving both go through assignFrom, with
 * the name handled by the NameAble base.
 */
#include "vek/plind/Material.h"

#include "vek/ExitHandling.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {
// The next number of the text; missing, unreadable or out of 0..1 gives 1.
float nextColorValue(const Tokenizer& tokens, const char* message) {
    float value = tokens.nextFloat(1.0f);
    if (isOutOf_0_1_Range(value)) {
        logErrorF(message, value);
        value = 1.0f;
    }
    return value;
}

Color4 nextColor(const Tokenizer& tokens) {
    // Each read consumes one number, so the three stand in separate statements; as constructor
    // arguments their order of evaluation could vary and swap the channels.
    const float r =
        nextColorValue(tokens, "Material::createMat, r:$ outta range, must be between 0.0 and 1.0");
    const float g =
        nextColorValue(tokens, "Material::createMat, g:$ outta range, must be between 0.0 and 1.0");
    const float b =
        nextColorValue(tokens, "Material::createMat, b:$ outta range, must be between 0.0 and 1.0");
    return Color4(r, g, b, 1.0f);
}
}  // namespace

Material::Material() = default;

Material::Material(const Material& other) : NameAble(other) { assignFrom(other); }

// Copies rather than moves: other is an lvalue here and assignFrom takes it as const, so the
// source keeps its name and values.
Material::Material(Material&& other) : NameAble(other) { assignFrom(other); }

Material::~Material() = default;

Material& Material::operator=(const Material& other) {
    NameAble::operator=(other);
    assignFrom(other);
    return *this;
}

Material& Material::operator=(Material&& other) {
    // The cast selects the copy assignment; without it a non-const Material would choose this
    // operator again and recurse without end.
    return *this = static_cast<const Material&>(other);
}

// The one list of fields shared by both constructors and the copy assignment. A new field must be
// added here or copies will lose it; the name is left to the callers.
void Material::assignFrom(const Material& other) {
    ambient = other.ambient;
    diffuse = other.diffuse;
    specular = other.specular;
    emission = other.emission;
    shininess = other.shininess;
    valid = other.valid;
}

// text holds ten numbers: ambient, diffuse and specular as red, green, blue, then shininess as a
// fraction. The first registration of a name wins, and a repeated name returns the stored material
// without looking at the text.
Material Material::createMat(const char* name, const char* text) {
    if (name == nullptr) nullPointerHandling("plind/src/gl/Material", 296, "pName == NULL");
    if (text == nullptr) nullPointerHandling("plind/src/gl/Material", 297, "pString == NULL");
    const QString key = QString::fromUtf8(name);
    MaterialMap& map = getMaterialMap();
    const auto it = map.find(key);
    if (it != map.end()) return it->second;

    const Tokenizer tokens(QString::fromUtf8(text), QStringLiteral(" \t;"));
    Material m;
    m.setName(key);
    m.ambient = nextColor(tokens);
    m.diffuse = nextColor(tokens);
    m.specular = nextColor(tokens);
    m.emission = Color4(0.0f, 0.0f, 0.0f, 1.0f);
    // The fraction is scaled by 128: .25 becomes 32, and a missing number counts as 1 and becomes
    // 128. A value of 2 gives 256, which is logged and replaced by 80.
    const float product = tokens.nextFloat(1.0f) * 128.0f;
    if (product < 0.0f || product > 255.0f) {
        logErrorF("Material::createMat, shininess '$' outta range 0-255", product);
        m.shininess = 80.0f;
    } else {
        m.shininess = product;
    }
    m.valid = true;
    return map.emplace(key, m).first->second;
}

// Takes shininess as the final value, with no scaling by 128 and no range checks. The result is
// not put in the map, so getMaterialByName will not find it by this name.
Material Material::createMat(const char* name, float ar, float ag, float ab, float dr, float dg,
                             float db, float sr, float sg, float sb, float shininess) {
    if (name == nullptr) nullPointerHandling("plind/src/gl/Material", 275, "pName == NULL");
    Material m;
    m.setName(QString::fromUtf8(name));
    m.ambient = Color4(ar, ag, ab, 1.0f);
    m.diffuse = Color4(dr, dg, db, 1.0f);
    m.specular = Color4(sr, sg, sb, 1.0f);
    m.emission = Color4(0.0f, 0.0f, 0.0f, 1.0f);
    m.shininess = shininess;
    m.valid = true;
    return m;
}

Material Material::getMaterialByName(const QString& name) { return getMaterialRefByName(name); }

// Refers to the live map entry, so changes made through it show up in later lookups. For an
// unknown name it is the shared INVALID object, which callers should not modify.
Material& Material::getMaterialRefByName(const QString& name) {
    MaterialMap& map = getMaterialMap();
    const auto it = map.find(name);
    return it == map.end() ? INVALID : it->second;
}

bool Material::hasMaterial(const QString& name) { return getMaterialMap().count(name) != 0; }

Material::MaterialMap& Material::getMaterialMap() {
    // Built on first use, before INVALID and the named materials below.
    static MaterialMap mapMaterial;
    return mapMaterial;
}

// The name counts as part of the identity, so equal colours under different names are not the
// same; the valid flag is not compared.
bool Material::isSame(const Material& m) const {
    return ambient == m.ambient && diffuse == m.diffuse && specular == m.specular &&
           emission == m.emission && shininess == m.shininess && getName() == m.getName();
}

QString Material::toString() const {
    return xprintF("$ - $ - $ - $ - $", ambient.toString(), diffuse.toString(), specular.toString(),
                   emission.toString(), shininess);
}

void Material::showValues(int indent) const {
    logDebugF(indent, "Material '$' - shininess:$", getName(), shininess);
    ambient.showValues("ambient", indent + 4);
    diffuse.showValues("diffuse", indent + 4);
    specular.showValues("specular", indent + 4);
    emission.showValues("emission", indent + 4);
}

// Kept out of the map, so hasMaterial("INVALID") is false although the object bears that name.
Material Material::INVALID = [] {
    Material m;
    m.setName(QStringLiteral("INVALID"));
    m.setValid(false);
    return m;
}();

// The map key is the quoted name with a hyphen, not the identifier: look up "black-plastic", not
// "black_plastic". Each constant is a copy, so editing the map entry leaves it unchanged.
const Material Material::black_plastic =
    Material::createMat("black-plastic", "0.0 0.0 0.0 0.01 0.01 0.01 0.50 0.50 0.50 .25");
// The last number is scaled like the others of this kind: .078125 * 128 is exactly 10, the
// shininess of all the rubber materials.
const Material Material::black_rubber =
    Material::createMat("black-rubber", "0.02 0.02 0.02 0.01 0.01 0.01 0.4 0.4 0.4 .078125");
const Material Material::brass = Material::createMat(
    "brass",
    "0.329412 0.223529 0.027451 0.780392 0.568627 0.113725 0.992157 0.941176 0.807843 0.21794872");
const Material Material::bronze = Material::createMat(
    "bronze", "0.2125 0.1275 0.054 0.714 0.4284 0.18144 0.393548 0.271906 0.166721 0.2");
const Material Material::chrome =
    Material::createMat("chrome", "0.25 0.25 0.25 0.4 0.4 0.4 0.774597 0.774597 0.774597 0.6");
const Material Material::copper = Material::createMat(
    "copper", "0.19125 0.0735 0.0225 0.7038 0.27048 0.0828 0.256777 0.137622 0.086014 0.1");
const Material Material::cyan_plastic = Material::createMat(
    "cyan-plastic", "0.0 0.1 0.06 0.0 0.50980392 0.50980392 0.50196078 0.50196078 0.50196078 .25");
const Material Material::cyan_rubber =
    Material::createMat("cyan-rubber", "0.0 0.05 0.05 0.4 0.5 0.5 0.04 0.7 0.7 .078125");
const Material Material::emerald = Material::createMat(
    "emerald", "0.0215 0.1745 0.0215 0.07568 0.61424 0.07568 0.633 0.727811 0.633 0.6");
const Material Material::gold = Material::createMat(
    "gold", "0.24725 0.1995 0.0745 0.75164 0.60648 0.22648 0.628281 0.555802 0.366065 0.4");
const Material Material::green_plastic =
    Material::createMat("green-plastic", "0.0 0.0 0.0 0.1 0.35 0.1 0.45 0.55 0.45 .25");
const Material Material::green_rubber =
    Material::createMat("green-rubber", "0.0 0.05 0.0 0.4 0.5 0.4 0.04 0.7 0.04 .078125");
const Material Material::jade = Material::createMat(
    "jade", "0.135 0.2225 0.1575 0.54 0.89 0.63 0.316228 0.316228 0.316228 0.1");
const Material Material::obsidian = Material::createMat(
    "obsidian", "0.05375 0.05 0.06625 0.18275 0.17 0.22525 0.332741 0.328634 0.346435 0.3");
// Numbers may be written without a decimal point; the 1 here is the red channel of diffuse, the
// upper limit of the accepted range.
const Material Material::pearl = Material::createMat(
    "pearl", "0.25 0.20725 0.20725 1 0.829 0.829 0.296648 0.296648 0.296648 0.088");
const Material Material::red_plastic =
    Material::createMat("red-plastic", "0.0 0.0 0.0 0.5 0.0 0.0 0.7 0.6 0.6 .25");
const Material Material::red_rubber =
    Material::createMat("red-rubber", "0.05 0.0 0.0 0.5 0.4 0.4 0.7 0.04 0.04 .078125");
const Material Material::ruby = Material::createMat(
    "ruby", "0.1745 0.01175 0.01175 0.61424 0.04136 0.04136 0.727811 0.626959 0.626959 0.6");
// The tenth number, 0.4, gives a shininess of 51.2; fractions of a unit are kept because the field
// is not rounded on the way in.
const Material Material::silver = Material::createMat(
    "silver", "0.19225 0.19225 0.19225 0.50754 0.50754 0.50754 0.508273 0.508273 0.508273 0.4");
const Material Material::turquoise = Material::createMat(
    "turquoise", "0.1 0.18725 0.1745 0.396 0.74151 0.69102 0.297254 0.30829 0.306678 0.1");
const Material Material::white_plastic =
    Material::createMat("white-plastic", "0.0 0.0 0.0 0.55 0.55 0.55 0.70 0.70 0.70 .25");
const Material Material::white_rubber =
    Material::createMat("white-rubber", "0.05 0.05 0.05 0.5 0.5 0.5 0.7 0.7 0.7 .078125");
const Material Material::yellow_plastic =
    Material::createMat("yellow-plastic", "0.0 0.0 0.0 0.5 0.5 0.0 0.60 0.60 0.50 .25");
const Material Material::yellow_rubber =
    Material::createMat("yellow-rubber", "0.05 0.05 0.0 0.5 0.5 0.4 0.7 0.7 0.04 .078125");

}  // namespace vek

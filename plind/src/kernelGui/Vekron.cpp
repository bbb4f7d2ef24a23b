/*
 * Typed access to the settings held in the root configuration node, each with a default for a
 * missing key. The instance methods work on the node they are called on, while the static ones
 * look up the root node of the running KernelGUI.
 */
#include "vek/plind/Vekron.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"

namespace vek {

const QString Vekron::strConfigName = QStringLiteral("Ludra");

namespace {
const QString keyFontScale = QStringLiteral("fontScale");
const QString keyVersion = QStringLiteral("version");
const QString keyLang = QStringLiteral("lang");
const QString keyInitialState = QStringLiteral("initialState");
const QString keyReadConfigInfo = QStringLiteral("flagReadConfigInfo");

// The static methods use the result without a check, so they need a running KernelGUI that already
// has its root node.
Vekron* runningRoot() { return KernelGUI::kernelGui().getNodeRoot(); }
}  // namespace

Vekron::Vekron() { setType(QStringLiteral("Vekron")); }

int Vekron::font_scale() const { return getInt(keyFontScale, 100); }

void Vekron::set_font_scale(int percent) {
    // A value outside 100 to 300 falls back to 100 and is not moved to the nearest limit: 350 is
    // stored as 100, not as 300.
    setInt(keyFontScale, (percent >= 100 && percent <= 300) ? percent : 100);
}

double Vekron::getVersionNumber() const { return getDouble(keyVersion, 0.0); }
void Vekron::setVersionNumber(double version) { setDouble(keyVersion, version); }
QString Vekron::get_lang() const { return getString(keyLang, QStringLiteral("en")); }
void Vekron::set_lang(const QString& code) { setString(keyLang, code); }
bool Vekron::isReadConfigInfo() const { return getBool(keyReadConfigInfo, true); }
void Vekron::setReadConfigInfo(bool on) { setBool(keyReadConfigInfo, on); }
bool Vekron::is_initial_state() const { return getBool(keyInitialState, false); }

int Vekron::getFontScale() { return runningRoot()->getInt(keyFontScale, 100); }
double Vekron::getFontScaleFactor() { return getFontScale() / 100.0; }
void Vekron::setFontScale(int percent) { runningRoot()->set_font_scale(percent); }

void Vekron::setFontScaleFactor(double factor) {
    // Here a bad factor is logged and the stored scale stays as it was, unlike in set_font_scale;
    // 1.5 is stored as 150.
    if (factor < 1.0 || factor > 3.0) {
        logErrorF("Vekron::setFontScaleFactor, factor:$, must be between 1.0 and 3.0", factor);
        return;
    }
    runningRoot()->set_font_scale(int(factor * 100.0));
}

void Vekron::set_config_to_initial_state() { runningRoot()->setBool(keyInitialState, true); }

QFileInfo Vekron::get_absolute_file_path() { return QFileInfo(runningRoot()->getFile()); }

QDir Vekron::get_absolute_dir() { return get_absolute_file_path().absoluteDir(); }

XNode* CreatorNodesVekTest::create(const QString& type) const {
    // Only the exact type name yields a Vekron; another type becomes a plain XNode that still
    // carries the requested name.
    XNode* node = type == QLatin1String("Vekron") ? new Vekron : new XNode;
    node->setType(type);
    return node;
}

}  // namespace vek

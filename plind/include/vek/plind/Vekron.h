#pragma once
// The root node of the configuration file: type "Vekron", name "Ludra", with the font scale,
// version, language and the flags of the first start.
#include "vek/XNode.h"
#include "vek/XmlNodeCreator.h"
#include "vek/plind/PlindExport.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vek {

class VEK_PLIND_EXPORT Vekron : public XNode {
public:
    static const QString strConfigName;  // "Ludra"

    Vekron();

    int font_scale() const;
    // Only 100 to 300 are stored; any other value stores 100.
    void set_font_scale(int percent);
    double getVersionNumber() const;
    void setVersionNumber(double version);
    QString get_lang() const;
    void set_lang(const QString& code);
    bool isReadConfigInfo() const;
    void setReadConfigInfo(bool on);
    bool is_initial_state() const;

    // On the root of the running GUI kernel.
    static int getFontScale();
    static double getFontScaleFactor();
    static void setFontScale(int percent);
    // Refused (ERROR) outside 1.0 to 3.0.
    static void setFontScaleFactor(double factor);
    // The next start rebuilds the file.
    static void set_config_to_initial_state();
    static QFileInfo get_absolute_file_path();
    static QDir get_absolute_dir();
};

// Node factory of the configuration file: "Vekron" elements become Vekron nodes.
class VEK_PLIND_EXPORT CreatorNodesVekTest : public XmlNodeCreator {
public:
    XNode* create(const QString& type) const override;
};

}  // namespace vek

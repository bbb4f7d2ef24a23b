#pragma once
// The tabs of the details window: one panel per preview, each embedding its preview, with a
// uniform way to build the tab, zoom it and react to Return.
#include "gui/panPreview/Stats.h"

#include "vek/plind/PreviewHex.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/PreviewXml.h"
#include "vek/plind/XPanel.h"

namespace trovex {

class PanPreview : public vek::XPanel {
public:
    PanPreview();
    ~PanPreview() override;

    QString type_as_string() const override { return QStringLiteral("PanPreview"); }
    virtual vek::Preview* preview() = 0;
    // Builds the tab once.
    virtual void ini() = 0;
    // Only the hex tab shows any file.
    virtual bool accepts_any_file() const { return false; }
    virtual void on_key_return() {}
    virtual void on_zoom(bool bigger) { (void)bigger; }

protected:
    // Margins 0, the preview's ini, its widget growing in the panel.
    void ini_common();
    // Derived destructors: the preview's widgets go before the embedded preview, so nothing
    // they fire reaches a destroyed preview.
    void release_widget();

    bool initialized = false;
};

class PanPreviewHex : public PanPreview {
public:
    ~PanPreviewHex() override { release_widget(); }
    static constexpr int FONT_MIN = 6;
    static constexpr int FONT_MAX = 64;

    QString type_as_string() const override { return QStringLiteral("PanPreviewHex"); }
    vek::Preview* preview() override { return &previewHex; }
    void ini() override { ini_common(); }
    bool accepts_any_file() const override { return true; }
    void on_zoom(bool bigger) override;

    vek::PreviewHex previewHex;
};

class PanPreviewImg : public PanPreview {
public:
    ~PanPreviewImg() override { release_widget(); }
    QString type_as_string() const override { return QStringLiteral("PanPreviewImg"); }
    vek::Preview* preview() override { return &previewImage; }
    void ini() override { ini_common(); }
    void on_zoom(bool bigger) override;

    vek::PreviewImage previewImage;
};

class PanPreviewXml : public PanPreview {
public:
    ~PanPreviewXml() override { release_widget(); }
    QString type_as_string() const override { return QStringLiteral("PanPreviewXml"); }
    vek::Preview* preview() override { return &previewXml; }
    void ini() override { ini_common(); }
    void on_zoom(bool bigger) override;

    vek::PreviewXml previewXml;
};

class PanStats : public PanPreview {
public:
    ~PanStats() override { release_widget(); }
    QString type_as_string() const override { return QStringLiteral("PanPreviewStats"); }
    vek::Preview* preview() override { return &stats; }
    void ini() override { ini_common(); }

    Stats stats;
};

}  // namespace trovex

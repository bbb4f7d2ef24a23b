// The tabs of the details window that embed one preview (hex, image, XML, statistics) and the
// search row of the text tab: zoom limits, the row's labels, history, colours, scope and
// regular-expression switch, and its state in a configuration node.
#include "AppKernel.h"
#include "gui/panPreview/PanPreview.h"
#include "gui/panPreview/PanelSearch.h"

#include "LoggedTest.h"
#include "TableRows.h"

#include "vek/XContentFilter.h"
#include "vek/XNode.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XImageViewer.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTypedComboBox.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using trovex::PanelSearch;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Builds each preview tab or search row on its own, without the details window around it, acts on
// it through its methods, and compares the widgets' state or the log with expected values. Every
// test starts from a default global configuration and a new temporary folder. A row made by row()
// takes that configuration into account during setup, so a test that changes a switch does so
// before it builds the row. State travels through a detached node: one row writes it and a
// different row reads it back. Background tasks must end before the fixture's members go.
class DetailsPanelsTest : public vektest::LoggedTest {
protected:
    // The line arrives (the logger delivers on its own thread); the event loop turns meanwhile,
    // for lines logged from events.
    bool logged(const QString& text) {
        // The condition is asked again until it holds or 5000 ms have passed, so a missing line
        // costs the full five seconds before the test fails.
        return trovextest::waitUntil([&] { return log->contains(text); }, 5000);
    }
    // Everything logged so far, looked through now.
    bool loggedNow(const QString& text) {
        log.flush();
        return log->contains(text);
    }
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The configuration is global and outlives a test. HitsScopeAndRegularExpressionSwitch
        // leaves flagRegEx off, and without this reset a later test would inherit that.
        trovex::config = trovex::WinFinderConfig();
    }
    // Runs before the members are destroyed, so pool tasks end while the kernel and the folder
    // still exist.
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000)); }

    // The index decides the row's number, label and default colour. The row has no parent, so the
    // returned pointer is its owner.
    std::unique_ptr<PanelSearch> row(int index) {
        auto r = std::make_unique<PanelSearch>();
        r->setup(index);
        return r;
    }
    // A tree of its own, apart from the kernel's configuration, so nothing a test stores here
    // reaches another window or row by itself.
    std::unique_ptr<vek::XNode> node() {
        return std::unique_ptr<vek::XNode>(vek::XNode::createRoot("PanSearch", "pan0"));
    }

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: members go in reverse order, and the kernel
    // is gone when the folder is removed.
    AppKernel app;
};

TEST_F(DetailsPanelsTest, HexZoomStopsAtItsLimits) {
    trovex::PanPreviewHex hex;
    hex.ini();
    EXPECT_TRUE(hex.accepts_any_file());
    EXPECT_EQ(hex.type_as_string(), QStringLiteral("PanPreviewHex"));
    // One zoom step from size. Steps inside the range or just up to a limit move by one (10 to 11,
    // 63 to 64, 9 to 8), while an outward step at 64 or 8 changes nothing.
    struct Row {
        int size;
        bool bigger;
        int after;
    };
    // The hex preview itself takes 8 to 64: at 8 a smaller step is refused there.
    const Row rows[] = {{64, true, 64}, {8, false, 8},  {10, true, 11},
                        {10, false, 9}, {63, true, 64}, {9, false, 8}};
    for (const Row& r : rows) {
        hex.previewHex.set_font_size(r.size);
        // The start size must have been taken as given; if it had been clamped, the check after
        // the step would prove nothing.
        ASSERT_EQ(hex.previewHex.font_size(), r.size) << vektest::rowLabel(rows, r);
        hex.on_zoom(r.bigger);
        EXPECT_EQ(hex.previewHex.font_size(), r.after) << vektest::rowLabel(rows, r);
    }
    EXPECT_TRUE(logged(QStringLiteral("PanPreviewHex::on_zoom, flagZoom:true")));
    EXPECT_TRUE(logged(QStringLiteral("PanPreviewHex::on_zoom, flagZoom:false")));
}

TEST_F(DetailsPanelsTest, ImageZoomsByOnePointOne) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.path() + "/red.png";
    ASSERT_TRUE(image.save(path));
    trovex::PanPreviewImg img;
    img.ini();
    img.resize(400, 300);
    img.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&img));
    ASSERT_TRUE(img.preview()->open_file(QFileInfo(path)));
    EXPECT_FALSE(img.accepts_any_file());
    vek::XImageViewer* view = img.previewImage.img_view();
    ASSERT_NE(view, nullptr);
    // The start zoom is measured, not assumed. The steps lead to z0 * 1.1, back to z0 and on to z0
    // / 1.1, so zooming out undoes zooming in; 1e-6 allows for rounding.
    const double z0 = view->get_zoom();
    img.on_zoom(true);
    EXPECT_NEAR(view->get_zoom(), z0 * 1.1, 1e-6);
    img.on_zoom(false);
    EXPECT_NEAR(view->get_zoom(), z0, 1e-6);
    img.on_zoom(false);
    EXPECT_NEAR(view->get_zoom(), z0 / 1.1, 1e-6);
}

TEST_F(DetailsPanelsTest, XmlZoomChangesTheFontByOneStep) {
    trovex::PanPreviewXml xml;
    xml.ini();
    EXPECT_EQ(xml.type_as_string(), QStringLiteral("PanPreviewXml"));
    // The size in whichever unit the font carries.
    auto size = [&xml]() {
        const QFont f = xml.previewXml.get_font();
        // A QFont set in pixels reports -1 as its point size, so the pixel size is the one to take
        // then.
        return f.pointSize() > 0 ? f.pointSize() : f.pixelSize();
    };
    const int before = size();
    xml.on_zoom(true);
    EXPECT_EQ(size(), before + 1);
    xml.on_zoom(false);
    xml.on_zoom(false);
    EXPECT_EQ(size(), before - 1);
    EXPECT_TRUE(logged(QStringLiteral("PanPreviewXml::on_zoom, flagZoom:false")));
}

TEST_F(DetailsPanelsTest, RowLabelsAndDefaultColours) {
    const QColor colours[] = {QColor(Qt::green), QColor(Qt::yellow), QColor(Qt::cyan)};
    // Rows count from 0 inside and from 1 on screen: row 0 is "pan#0", but its label reads
    // "Search(1)".
    for (int i = 0; i < 3; ++i) {
        auto r = row(i);
        QStringList labels;
        for (vek::XLabel* l : r->findChildren<vek::XLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(QStringLiteral("Search(%1)").arg(i + 1))) << i;
        EXPECT_EQ(r->colorLabel->color(), colours[i]) << i;
        EXPECT_EQ(r->toString(), QStringLiteral("pan#%1").arg(i));
        EXPECT_EQ(r->labelHits->text(), QStringLiteral("0"));
        EXPECT_EQ(r->labelHits->width(), 100);
        EXPECT_EQ(r->comboScope->count(), 3);
        EXPECT_TRUE(r->comboPattern->isEditable());
    }
}

TEST_F(DetailsPanelsTest, HistoryKeepsOneItemPerExactPattern) {
    auto r = row(0);
    r->add_pattern_history(QStringLiteral("alpha"));
    // The repeated "alpha" is dropped, "Alpha" differs by case and is kept, and the empty pattern
    // is not stored. Two items remain, in the order they came.
    r->add_pattern_history(QStringLiteral("alpha"));
    r->add_pattern_history(QStringLiteral("Alpha"));
    r->add_pattern_history(QString());
    EXPECT_EQ(r->comboPattern->items(), (std::vector<QString>{"alpha", "Alpha"}));
    // "Delete History" empties the box.
    std::unique_ptr<vek::XMenu> menu(r->build_history_menu());
    // The entry is taken by its place, so a menu entry added behind it would break this test.
    QAction* last = menu->actions().last();
    EXPECT_EQ(last->text(), QStringLiteral("Delete History"));
    last->trigger();
    EXPECT_EQ(r->comboPattern->count(), 0);
}

TEST_F(DetailsPanelsTest, HitsScopeAndRegularExpressionSwitch) {
    struct Row {
        qint64 hits;
        const char* text;
    };
    const Row counts[] = {{1234, "1.234"}, {0, "0"}, {1234567, "1.234.567"}};
    auto r = row(1);
    for (const Row& c : counts) {
        r->set_hits(c.hits);
        EXPECT_EQ(r->labelHits->text(), QString::fromLatin1(c.text))
            << vektest::rowLabel(counts, c);
    }
    // Neighbouring passes use different scopes, so a box that ignored the filter could not get
    // through the loop.
    for (int scope : {2, 0, 1}) {
        vek::find::XContentFilter f;
        ASSERT_TRUE(f.createSymbols(QStringLiteral("beta"), false));
        f.scope = static_cast<vek::find::XContentFilter::Scope>(scope);
        r->set_content_filter(f);
        EXPECT_EQ(r->comboScope->selected(), static_cast<unsigned int>(scope));
        EXPECT_EQ(r->comboPattern->currentText(), QStringLiteral("beta"));
        EXPECT_FALSE(r->buttonRegEx->isChecked());
    }
    vek::find::XContentFilter rx;
    ASSERT_TRUE(rx.createSymbols(QStringLiteral("b.t+a"), true));
    r->set_content_filter(rx);
    EXPECT_TRUE(r->buttonRegEx->isChecked());
    EXPECT_TRUE(r->is_reg_ex());
    // A scope no item carries leaves the box and is logged.
    vek::find::XContentFilter odd;
    odd.scope = static_cast<vek::find::XContentFilter::Scope>(7);
    r->set_content_filter(odd);
    // The earlier selection stays, because 7 matches none of the three items.
    EXPECT_EQ(r->comboScope->selected(), 1u);
    EXPECT_TRUE(logged(QStringLiteral("value '7' not found")));

    // Without the configuration's switch the button is hidden and never counts.
    trovex::config.flagRegEx = false;
    auto hidden = row(0);
    EXPECT_TRUE(hidden->buttonRegEx->isHidden());
    // The check mark still follows the filter, but is_reg_ex() also asks for the configuration's
    // switch: checked with the switch off gives false.
    hidden->set_content_filter(rx);
    EXPECT_TRUE(hidden->buttonRegEx->isChecked());
    EXPECT_FALSE(hidden->is_reg_ex());
}

TEST_F(DetailsPanelsTest, StateInTheNode) {
    auto r = row(0);
    r->colorLabel->setCol(QColor(10, 20, 30));
    r->add_pattern_history(QStringLiteral("one"));
    r->add_pattern_history(QStringLiteral("two"));
    auto n = node();
    r->to_node(n.get());
    // The colour is one unsigned number in the form 0xAARRGGBB; an opaque (10, 20, 30) is
    // 0xFF0A141E.
    EXPECT_EQ(n->getULong("color", 0), QColor(10, 20, 30).rgba());
    vek::XNode* history = n->getCreateNode("SearchHistory", "");
    EXPECT_EQ(history->get_string_array("pattern"), (QStringList{"one", "two"}));

    // Row 2 starts with cyan and no history, so what it shows afterwards can only come from the
    // node.
    auto back = row(2);
    back->from_node(n.get());
    EXPECT_EQ(back->colorLabel->color(), QColor(10, 20, 30));
    EXPECT_EQ(back->comboPattern->items(), (std::vector<QString>{"one", "two"}));

    // 16711680 is 0xFF0000 and 2164195328 is 0x80FF0000, the same red with alpha 0x80; both must
    // end as opaque red. The other three cases fall back to the green of row 0.
    struct Row {
        const char* color;  // null: no attribute
        QColor expected;
    };
    // A stored alpha is ignored; a value that is no number keeps the default.
    const Row rows[] = {{"16711680", QColor(255, 0, 0)},
                        {"2164195328", QColor(255, 0, 0)},
                        {nullptr, QColor(Qt::green)},
                        {"green", QColor(Qt::green)},
                        {"", QColor(Qt::green)}};
    for (const Row& c : rows) {
        auto fresh = row(0);
        auto m = node();
        // A null leaves the attribute out altogether, which is a different case from the empty
        // text in the last row of the table.
        if (c.color != nullptr) m->setString("color", QString::fromLatin1(c.color));
        fresh->from_node(m.get());
        EXPECT_EQ(fresh->colorLabel->color(), c.expected) << vektest::rowLabel(rows, c);
        EXPECT_EQ(fresh->colorLabel->color().alpha(), 255) << vektest::rowLabel(rows, c);
        // No "pattern" array: an empty history.
        EXPECT_EQ(fresh->comboPattern->count(), 0);
    }
}

}  // namespace

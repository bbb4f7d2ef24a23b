// What a user sees of the editors: one labelled line editor per type, the eight special
// editors, and the red flash of a refused value.
#include "Screens.h"
#include "vek/XGenericTypes.h"
#include "vek/plind/EditorDescription.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XTypeInfo.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds one editor per description child, as the panel's owner does.
std::vector<vek::AbstractEditor*> build(vek::XPanelTypeEditors& panel, vek::XTypeInfo& info) {
    // Nodes that are not Attr, such as separators, and descriptions that give no editor are
    // skipped. An index into the result therefore matches the order of the descriptions only if
    // nothing was skipped, which is why the tests check the size first. The panel is the parent of
    // the editors; the vector just points to them.
    std::vector<vek::AbstractEditor*> editors;
    for (vek::XNode* child : info.children()) {
        auto* a = dynamic_cast<vek::Attr*>(child);
        if (a == nullptr) continue;
        vek::AbstractEditor* e = vek::EditorDescription::fromXML(a, 0).createEditor(&panel);
        if (e == nullptr) continue;
        e->setMargins(0, 0, 0, 0);  // as the panel lays out its editors
        editors.push_back(e);
    }
    return editors;
}

// The name is derived from the type, "v_" plus the type without blanks, so a type can be described
// only once per panel: a second editor of the same name would be refused. The type also serves as
// the label.
vek::Attr* describe(vek::XTypeInfo& info, const QString& type, const QString& value) {
    auto* a = new vek::Attr();
    a->setType(QStringLiteral("Attr"));
    // remove changes the string it is called on, hence the copy of the const reference.
    a->setName(QStringLiteral("v_") + QString(type).remove(QLatin1Char(' ')));
    a->setString(QStringLiteral("type"), type);
    a->setString(QStringLiteral("label"), type);
    // Without a default attribute the editor shows its type's own first value; the QSize row uses
    // this.
    if (!value.isEmpty()) a->setString(QStringLiteral("default"), value);
    info.addNode(a);
    return a;
}

// Every label shows its whole text inside the grabbed picture.
void expectLabelsShown(vek::XPanelTypeEditors& panel, const QImage& image,
                       const std::vector<vek::AbstractEditor*>& editors) {
    // Expects a label as the first widget of each editor, which describe ensures by setting the
    // label attribute. The ASSERT ends this helper only, not the test that calls it.
    for (vek::AbstractEditor* e : editors) {
        auto* label = dynamic_cast<vek::XLabel*>(e->widgetAt(0));
        ASSERT_NE(label, nullptr) << e->getType().toStdString();
        EXPECT_TRUE(label->isVisibleTo(&panel));
        // The label must be at least as wide as its text in its own font; a narrower one would cut
        // the text off.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << "clipped: " << label->text().toStdString();
        // The label's position is relative to its editor, so it is mapped to the panel, which is
        // what the picture shows.
        const QRect r(label->mapTo(&panel, QPoint(0, 0)), label->size());
        EXPECT_TRUE(image.rect().contains(r)) << label->text().toStdString();
    }
}

TEST(EditorScreens, LineEditors) {
    struct Row {
        const char* type;
        const char* value;
    };
    // The tests below use the indices 2 (int), 7 (double) and 17 (QSize), so new rows belong at
    // the end. The values for long and ulong do not fit into 32 bits.
    const Row rows[] = {
        {"short", "-12"},
        {"ushort", "12"},
        {"int", "42"},
        {"uint", "7"},
        {"long", "-9000000000"},
        {"ulong", "9000000000"},
        {"float", "0.5"},
        {"double", "3.14159265"},
        {"QString", "some text"},
        {"Vector2", "1,2"},
        {"Vector3", "1,2,3"},
        {"Vector4", "1,2,3,4"},
        {"QRect", "10,20,30,40"},
        {"QRectF", "0.5,1,2,3"},
        {"QPoint", "3,4"},
        {"QPointF", "0.25,0.75"},
        {"QMargins", "1,2,3,4"},
        {"QSize", ""},
        {"QSizeF", "1.5,2.5"},
        {"arrayInt", "1,2,3"},
        {"arrayUInt", "4,5"},
        {"arrayLong", "-1,1"},
        {"arrayULong", "10"},
        {"arrayFloat", "0.1,0.25"},
        {"arrayDouble", "1.5"},
    };
    vek::XTypeInfo info;
    for (const Row& row : rows)
        describe(info, QString::fromLatin1(row.type), QString::fromLatin1(row.value));
    vek::XPanelTypeEditors panel;
    const std::vector<vek::AbstractEditor*> editors = build(panel, info);
    ASSERT_EQ(editors.size(), std::size(rows));
    // Two passes are needed: the widest label is known only after looking at each of them. All
    // then get this width plus 10 pixels, so the input fields start in one column.
    int widest = 0;
    for (vek::AbstractEditor* e : editors)
        widest = std::max(widest, e->widgetAt(0)->sizeHint().width());
    for (vek::AbstractEditor* e : editors) e->setMinWidthLabel(widest + 10);

    const QImage image = vektest::grabScreen(&panel, QStringLiteral("editors-line"));
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(vektest::isBlank(image));
    expectLabelsShown(panel, image, editors);
    // The line editor shows six significant digits, so 3.14159265 appears as 3.14159.
    EXPECT_EQ(editors[7]->getLineEditor()->unTrimmed_text(), QStringLiteral("3.14159"));
    EXPECT_EQ(editors[17]->getLineEditor()->unTrimmed_text(), QStringLiteral("-1,-1"));

    // A refused Return flashes the editor red for a second.
    vek::AbstractEditor* number = editors[2];
    // The blank in the middle keeps the text from being read as one int.
    number->getLineEditor()->setText(QStringLiteral("4 2"));
    QElapsedTimer clock;
    // Started before the key press, so the measured time covers the whole flash and cannot come
    // out shorter than it.
    clock.start();
    QTest::keyClick(number->getLineEditor(), Qt::Key_Return);
    // Taken straight after the key press, before the event loop runs again and the timer could end
    // the flash.
    const QImage flashed = number->grab().toImage();
    EXPECT_TRUE(vektest::colourNear(flashed, 1, 1, QColor(Qt::red)));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !vektest::colourNear(number->grab().toImage(), 1, 1, QColor(Qt::red)); },
        10000))
        << "back after 1000 ms";
    // A timer never fires early, so a busy machine can only make the flash longer.
    EXPECT_GE(clock.elapsed(), 1000) << "the flash lasts a second";
}

// Puts the eight special editors into one panel. Their indices follow the order of the describe
// calls, from 0 for bool to 7 for the user's own widget.
TEST(EditorScreens, SpecialEditors) {
    vek::XTypeInfo info;
    describe(info, QStringLiteral("bool"), QStringLiteral("true"));
    vek::Attr* combo = describe(info, QStringLiteral("combo"), QStringLiteral("1"));
    // Added after the node has joined info, which is early enough because build reads the
    // attributes only later.
    combo->setString(QStringLiteral("combo"), QStringLiteral("red,green,blue"));
    describe(info, QStringLiteral("QColor"), QStringLiteral("red"));
    describe(info, QStringLiteral("QFont"), QStringLiteral("DejaVu Sans,10,true,false"));
    describe(info, QStringLiteral("QTimeZone"), QStringLiteral("Europe/Berlin"));
    vek::String64 text;
    text.fromString(QStringLiteral("first line\nsecond | line"));
    // The text holds a line break and a '|', so it goes into the attribute in its base64 form.
    describe(info, QStringLiteral("string64"), text.getString64());
    describe(info, QStringLiteral("stringEnum"), QStringLiteral("2,low,middle,high"));
    auto* own = new vek::XLabel(QStringLiteral("own widget"));
    // Registers the label under a key and adds the entry as the last child of info. The label
    // itself has no parent yet.
    vek::Attr* user =
        info.createUserDefined(own, QStringLiteral("user"), QStringLiteral("userDefined"),
                               QStringLiteral("placed by|its owner"));
    ASSERT_NE(user, nullptr);

    vek::XPanelTypeEditors panel;
    const std::vector<vek::AbstractEditor*> editors = build(panel, info);
    ASSERT_EQ(editors.size(), 8u);
    auto* userEditor = dynamic_cast<vek::EditorUserDefined*>(editors[7]);
    ASSERT_NE(userEditor, nullptr);
    // Making the editor does not put the widget on screen; this call does, and the visibility
    // check at the end depends on it.
    userEditor->add(own, false);  // as the panel's owner does with its widget
    userEditor->createSpacer();
    int widest = 0;
    for (vek::AbstractEditor* e : editors)
        widest = std::max(widest, e->widgetAt(0)->sizeHint().width());
    for (vek::AbstractEditor* e : editors) e->setMinWidthLabel(widest + 10);

    const QImage image = vektest::grabScreen(&panel, QStringLiteral("editors-special"));
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(vektest::isBlank(image));
    expectLabelsShown(panel, image, editors);

    auto* colour = dynamic_cast<vek::EditorQColor*>(editors[2]);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->valueCurrent(), QColor(Qt::red));
    // The swatch is found by its object name, so renaming it in the editor breaks this lookup.
    auto* swatch = colour->findChild<vek::XColorLabel*>(QStringLiteral("colLabel"));
    ASSERT_NE(swatch, nullptr);
    // The picture shows the whole panel, so the middle of the swatch is converted to panel
    // coordinates before its pixel is read.
    const QPoint centre = swatch->mapTo(&panel, swatch->rect().center());
    EXPECT_TRUE(vektest::colourNear(image, centre.x(), centre.y(), QColor(Qt::red)))
        << image.pixelColor(centre).name().toStdString();
    // The text given as default comes back unchanged, number and names together.
    EXPECT_EQ(editors[6]->valueCurrentAsString(), QStringLiteral("2,low,middle,high"));
    EXPECT_TRUE(own->isVisibleTo(&panel));
    auto* fontLine = editors[3]->findChild<vek::XLineEdit*>(QStringLiteral("edFont"));
    ASSERT_NE(fontLine, nullptr);
    EXPECT_GE(fontLine->width(), fontLine->fontMetrics().horizontalAdvance(fontLine->text()))
        << "the font's text is not cut";
}

}  // namespace

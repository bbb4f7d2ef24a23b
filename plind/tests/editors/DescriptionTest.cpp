// Editor descriptions: the type-name table, the dispatch from a type name to a configured
// editor, the log lines of refused descriptions, user widgets through the registry, and the
// stored enumerations.
#include "EditorLog.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/XGenericTypes.h"
#include "vek/XNode.h"
#include "vek/plind/BaseEnum.h"
#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorCombo.h"
#include "vek/plind/EditorDescription.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorQFont.h"
#include "vek/plind/EditorQTimeZone.h"
#include "vek/plind/EditorString64.h"
#include "vek/plind/EditorStringEnum.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/XTypeInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using editortest::linesAt;
using editortest::linesOfLevel;

// An Attr description with the given attributes, owned by the caller's root.
vek::Attr* attr(vek::XNode& root, std::initializer_list<std::pair<const char*, QString>> pairs) {
    // The node type "Attr" and the attribute "type" are different things: the first names the
    // element, the second the value type that picks the editor. Attributes that are not passed
    // stay unset, so a description without "name" is unnamed. The returned pointer is valid only
    // as long as root keeps the node.
    auto* node = new vek::Attr();
    node->setType(QStringLiteral("Attr"));
    for (const auto& p : pairs) node->setString(QString::fromLatin1(p.first), p.second);
    root.addNode(node, false);
    return node;
}

// The description is a temporary that dies at the end of this line, so the editor has to take over
// what it needs while it is made. The 0 is the label width, and a refused description gives
// nullptr.
vek::AbstractEditor* create(vek::XPanelTypeEditors& panel, const vek::Attr* node) {
    return vek::EditorDescription::fromXML(node, 0).createEditor(&panel);
}

// Checks the names that hasType knows, and the defaults of a fresh description. The names are
// compared exactly, including case and blanks.
TEST(EditorDescription, TypeNameTable) {
    const vek::EditorDescription d;
    const char* names[] = {"bool",       "short",       "ushort",     "int",       "uint",
                           "long",       "ulong",       "float",      "double",    "string",
                           "string64",   "String64",    "QString",    "Vector2",   "Vector3",
                           "Vector4",    "QRect",       "QRectF",     "QPoint",    "QPointF",
                           "QMargins",   "QTimeZone",   "QSize",      "QSizeF",    "QColor",
                           "QFont",      "arrayInt",    "arrayUInt",  "arrayLong", "arrayULong",
                           "arrayFloat", "arrayDouble", "stringEnum", "combo",     "userDefined"};
    for (const char* name : names) EXPECT_TRUE(d.hasType(QString::fromLatin1(name))) << name;
    // Matches the 35 names listed above, so a name added to the table without a test fails here.
    EXPECT_EQ(d.typeNames.size(), 35);
    // The spellings with blanks such as "unsigned int" are not in the table, yet createEditor
    // takes them, as the dispatch test shows. hasType is therefore no test of whether an editor
    // can be made.
    for (const char* name :
         {"unsigned int", "unsigned short", "long long", "Bool", "Float", "", "int ", "arrayint"})
        EXPECT_FALSE(d.hasType(QString::fromLatin1(name))) << name;
    EXPECT_EQ(d.minWidth, -1);
    // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    EXPECT_EQ(int(d.alignment), 129);
}

// Makes one editor per accepted spelling in a single panel and compares the reported type and the
// value an editor has when the description gives no default.
TEST(EditorDescription, DispatchGivesTheEditorAndItsFirstValue) {
    struct Row {
        const char* type;
        const char* editorType;  // getType of the editor made
        const char* firstText;   // valueCurrentAsString
    };
    // The reported type is often not the name asked for: "short" gives int16, "string" gives
    // QString and "combo" gives int32. A size starts as -1,-1 because a default QSize is invalid,
    // not zero. The nullptr of QFont skips the check of the text. The order matters, since the
    // checks after the loop pick rows by index.
    const Row rows[] = {
        {"bool", "bool", "false"},
        {"string64", "String64", ""},
        {"String64", "String64", ""},
        {"stringEnum", "StringEnum", ""},
        {"short", "int16", "0"},
        {"ushort", "uint16", "0"},
        {"unsigned short", "uint16", "0"},
        {"int", "int32", "0"},
        {"uint", "uint32", "0"},
        {"unsigned int", "uint32", "0"},
        {"long", "int64", "0"},
        {"long long", "int64", "0"},
        {"ulong", "uint64", "0"},
        {"unsigned long long", "uint64", "0"},
        {"float", "float", "0"},
        {"double", "double", "0"},
        {"Vector2", "Vector2", "0,0"},
        {"Vector3", "Vector3", "0,0,0"},
        {"Vector4", "Vector4", "0,0,0,0"},
        {"QMargins", "QMargins", "0,0,0,0"},
        {"QRect", "QRect", "0,0,0,0"},
        {"QRectF", "QRectF", "0,0,0,0"},
        {"QPoint", "QPoint", "0,0"},
        {"QPointF", "QPointF", "0,0"},
        {"QSize", "QSize", "-1,-1"},
        {"QSizeF", "QSizeF", "-1,-1"},
        {"QColor", "QColor", "#000000"},
        {"QFont", "QFont", nullptr},
        {"QTimeZone", "QTimeZone", ""},
        {"string", "QString", ""},
        {"QString", "QString", ""},
        {"arrayInt", "GuiArray<int>", ""},
        {"arrayUInt", "GuiArray<unsigned int>", ""},
        {"arrayLong", "GuiArray<__int64>", ""},
        {"arrayULong", "GuiArray<unsigned __int64>", ""},
        {"arrayFloat", "GuiArray<float>", ""},
        {"arrayDouble", "GuiArray<double>", ""},
        {"combo", "int32", "0"},
        {"userDefined", "userDefined", ""},
    };
    vek::XNode root;
    vek::XPanelTypeEditors panel;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        vek::AbstractEditor* editor =
            create(panel, attr(root, {{"type", QString::fromLatin1(row.type)}}));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getType(), QString::fromLatin1(row.editorType));
        if (row.firstText != nullptr) {
            EXPECT_EQ(editor->valueCurrentAsString(), QString::fromLatin1(row.firstText));
        }
        EXPECT_EQ(editor->parentWidget(), &panel);
        // No name attribute means no object name, and unnamed editors do not collide, which lets
        // all rows share one panel.
        EXPECT_TRUE(editor->objectName().isEmpty());
        // Only some editors have a line editor. Where there is one, it must show the same text
        // that valueCurrentAsString returns.
        if (editor->getLineEditor() != nullptr) {
            EXPECT_EQ(editor->getLineEditor()->unTrimmed_text(),
                      QString::fromLatin1(row.firstText));
        }
    }
    // Each row has added exactly one child, so the child index equals the row index in the lookups
    // below: 37 is combo, 27 is QFont and 24 is QSize.
    EXPECT_EQ(panel.countChildren(), int(std::size(rows)));
    // The special classes behind their names.
    EXPECT_NE(dynamic_cast<vek::EditorCombo*>(panel.widgetAt(37)), nullptr);
    EXPECT_NE(dynamic_cast<vek::EditorQFont*>(panel.widgetAt(27)), nullptr);
    EXPECT_NE(dynamic_cast<vek::TypeEditor<QSize>*>(panel.widgetAt(24)), nullptr);
}

// Three ways to get no editor: no type (an error), an unknown type (a warning) and a name already
// used in the panel (an error).
TEST(EditorDescription, RefusedDescriptions) {
    vektest::CaptureLogger log;
    vek::XNode root;
    vek::XPanelTypeEditors panel;
    EXPECT_EQ(create(panel, attr(root, {{"name", QStringLiteral("x")}})), nullptr);
    EXPECT_EQ(linesAt(log, vek::LOG_ERROR,
                      QStringLiteral("EditorDescription::createEditor - 'type' not set")),
              1);
    // Only the capital letter is wrong: "float" would be accepted.
    EXPECT_EQ(create(panel, attr(root, {{"type", QStringLiteral("Float")}})), nullptr);
    EXPECT_EQ(
        linesAt(log, vek::LOG_WARN,
                QStringLiteral("EditorDescription::createEditor - type 'Float' is not supported")),
        1);
    EXPECT_NE(
        create(panel, attr(root, {{"name", QStringLiteral("x")}, {"type", QStringLiteral("int")}})),
        nullptr);
    // The type differs from the first "x", so it is the name alone that collides.
    EXPECT_EQ(create(panel,
                     attr(root, {{"name", QStringLiteral("x")}, {"type", QStringLiteral("bool")}})),
              nullptr);
    EXPECT_EQ(linesAt(log, vek::LOG_ERROR,
                      QStringLiteral("EditorDescription::createEditor - name 'x' already exist")),
              1);
    EXPECT_NE(create(panel, attr(root, {{"type", QStringLiteral("int")}})), nullptr);
    EXPECT_NE(create(panel, attr(root, {{"type", QStringLiteral("int")}})), nullptr);
    // Three children: the first "x" and the two unnamed ones. The refused descriptions left
    // nothing behind in the panel.
    EXPECT_EQ(panel.countChildren(), 3) << "two unnamed values both get editors";
}

// Follows the attributes of a description into the finished editor: name, default, limits, tool
// tip, label and read-only state.
TEST(EditorDescription, ConfigurationFromTheAttributes) {
    vek::XNode root;
    vek::XPanelTypeEditors panel;
    auto* speed = create(panel, attr(root, {{"name", QStringLiteral("speed")},
                                            {"type", QStringLiteral("short")},
                                            {"default", QStringLiteral("4")},
                                            {"get_min", QStringLiteral("-5")},
                                            {"get_max", QStringLiteral("5")},
                                            {"toolTip", QStringLiteral("a|b")},
                                            {"label", QStringLiteral("Speed:")}}));
    ASSERT_NE(speed, nullptr);
    // The cast to the typed editor gives access to the value and its limits as short;
    // AbstractEditor is used in these tests for the text form only.
    auto* s = dynamic_cast<vek::TypeEditor<short>*>(speed);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("speed"));
    EXPECT_EQ(s->valueCurrent(), 4);
    EXPECT_EQ(s->valueMin(), -5);
    EXPECT_EQ(s->valueMax(), 5);
    // A '|' in the attribute stands for a line break in the tool tip.
    EXPECT_EQ(s->getLineEditor()->toolTip(), QStringLiteral("a\nb"));
    // The label is the first widget of an editor, so index 0 finds it. With no alignment in the
    // description it gets the default, left and vertically centred.
    auto* label = dynamic_cast<vek::XLabel*>(s->widgetAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Speed:"));
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);

    struct Row {
        const char* readOnly;
        bool expected;
    };
    // Only the word "true", in any of the three spellings, switches it on; "yes", "1" and "on"
    // count as false.
    const Row rows[] = {{"TRUE", true}, {"True", true}, {"true", true},
                        {"yes", false}, {"1", false},   {"on", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.readOnly);
        auto* e = create(panel, attr(root, {{"type", QStringLiteral("double")},
                                            {"readOnly", QString::fromLatin1(row.readOnly)}}));
        EXPECT_EQ(e->getLineEditor()->isReadOnly(), row.expected);
    }
    // Among the special editors only the base64 text takes it.
    auto* text = dynamic_cast<vek::EditorString64*>(create(
        panel,
        attr(root, {{"type", QStringLiteral("string64")}, {"readOnly", QStringLiteral("true")}})));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->textEdit->isReadOnly());
    auto* combo = dynamic_cast<vek::EditorCombo*>(
        create(panel, attr(root, {{"type", QStringLiteral("combo")},
                                  {"combo", QStringLiteral("a b\tc")},
                                  {"default", QStringLiteral("2")}})));
    ASSERT_NE(combo, nullptr);
    // Blank and tab both separate entries, so "a b\tc" gives three. The default is an index from
    // 0, not a text: 2 selects "c".
    EXPECT_EQ(combo->combo->count(), 3);
    EXPECT_EQ(combo->combo->currentText(), QStringLiteral("c"));
}

// An automatic label needs two things, the flag on the panel and a description without a label of
// its own.
TEST(EditorDescription, AutomaticLabelsOnlyWithThePanelFlag) {
    vek::XNode root;
    vek::XPanelTypeEditors panel;
    vek::Attr* d =
        attr(root, {{"name", QStringLiteral("speed")}, {"type", QStringLiteral("double")}});
    // The same node serves both panels; names must be unique only within one panel.
    auto* plain = create(panel, d);
    EXPECT_EQ(dynamic_cast<vek::XLabel*>(plain->widgetAt(0)), nullptr);

    vek::XPanelTypeEditors labelled;
    labelled.setFlagAutoLabel(true);
    // The flag must be set before this call, as the label is made together with the editor. The 80
    // given to fromXML ends up as the label's minimum width, and the text is built from name and
    // type.
    auto* editor = vek::EditorDescription::fromXML(d, 80).createEditor(&labelled);
    auto* label = dynamic_cast<vek::XLabel*>(editor->widgetAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("speed (double)"));
    EXPECT_EQ(label->minimumWidth(), 80);
}

// Return makes the editor read its text. An "x" cannot be read as int, so the background turns red
// and later returns to normal.
TEST(EditorDescription, ParseErrorFlashesTheEditorRed) {
    vek::XNode root;
    vek::XPanelTypeEditors panel;
    auto* editor = create(panel, attr(root, {{"type", QStringLiteral("int")}}));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    editor->getLineEditor()->setText(QStringLiteral("x"));
    QTest::keyClick(editor->getLineEditor(), Qt::Key_Return);
    // The pixel at 1,1 lies in the corner of the editor, where its own background shows and not
    // the line edit.
    EXPECT_TRUE(vektest::colourNear(editor->grab().toImage(), 1, 1, QColor(Qt::red)));
    // qWaitFor keeps the event loop running, without which the timer that ends the flash could not
    // fire.
    EXPECT_TRUE(QTest::qWaitFor(
        [&]() { return !vektest::colourNear(editor->grab().toImage(), 1, 1, QColor(Qt::red)); },
        3000));
}

TEST(EditorDescription, ShowLogsTheFieldsIndented) {
    vektest::CaptureLogger log;
    vek::EditorDescription d;
    d.name = QStringLiteral("speed");
    d.type = QStringLiteral("double");
    d.minText = QStringLiteral("0");
    d.defaultText = QStringLiteral("1.5");
    // The argument is the indentation: the heading stands at 2 and the fields four further in, at
    // 6. Fields that were not set are logged too, as empty texts or, for minWidth, as its default
    // -1. The blanks in front of the names belong to the expected text.
    d.show(2);
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_DEBUG, QStringLiteral("EditorDescription"), 2},
                                 {vek::LOG_DEBUG, QStringLiteral("    name: 'speed'"), 6},
                                 {vek::LOG_DEBUG, QStringLiteral("    type: 'double'"), 6},
                                 {vek::LOG_DEBUG, QStringLiteral("     get_min: '0'"), 6},
                                 {vek::LOG_DEBUG, QStringLiteral("     get_max: ''"), 6},
                                 {vek::LOG_DEBUG, QStringLiteral("   value: '1.5'"), 6},
                                 {vek::LOG_DEBUG, QStringLiteral("   label: ''"), 6},
                                 {vek::LOG_DEBUG, QStringLiteral("minWidth: '-1'"), 6}},
                                true);
}

// Takes the full way from an XML file to editors: parseFile builds the nodes, fromXML reads each
// into a description and createEditor makes the widget.
TEST(EditorDescription, ReadFromAFile) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("desc.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<Desc autoLabel=\"true\">\n"
        "  <Attr name=\"count\" type=\"uint\" default=\"12\" get_max=\"20\" label=\"Count\"/>\n"
        "  <Attr name=\"who\" type=\"userDefined\" _pointer_x_=\"140737488355328\"/>\n"
        "  <Attr name=\"bad\" type=\"int\" default=\"12abc\"/>\n"
        "</Desc>\n");
    // Closing writes out what is still buffered; parseFile opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    // The creator decides which class a node gets. The cast to Attr in the loop depends on it.
    vek::XGenericTypeCreator creator;
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(path, &creator));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->size(), 3u);
    vek::XPanelTypeEditors panel;
    std::vector<vek::AbstractEditor*> editors;
    for (unsigned i = 0; i < root->size(); ++i) {
        auto* a = dynamic_cast<vek::Attr*>(root->nodeAt(i));
        ASSERT_NE(a, nullptr);
        const vek::EditorDescription d = vek::EditorDescription::fromXML(a, 0);
        // The text of the attribute is kept as it is, but it is only a key for the registry. No
        // widget was registered under it, so the lookup gives nullptr.
        if (i == 1) {
            EXPECT_EQ(d.pointerText, QStringLiteral("140737488355328"));
            EXPECT_EQ(vek::XTypeInfo::registeredWidget(d.pointerText), nullptr)
                << "a number from a file never becomes an address";
        }
        // The editor is made from a copy, so a field that copying loses would show in the checks
        // below.
        vek::EditorDescription copy = d;
        editors.push_back(copy.createEditor(&panel));
    }
    EXPECT_EQ(editors[0]->valueCurrentAsString(), QStringLiteral("12"));
    EXPECT_EQ(editors[0]->objectName(), QStringLiteral("count"));
    // A userDefined entry gets its editor even though no widget stands behind its key.
    EXPECT_NE(dynamic_cast<vek::EditorUserDefined*>(editors[1]), nullptr);
    // "12abc" is not read as 12: a default that does not parse as a whole is ignored, and the
    // editor keeps its first value 0.
    EXPECT_EQ(editors[2]->valueCurrentAsString(), QStringLiteral("0"))
        << "a bad default is dropped";
}

// Shows how a widget made by the program gets into a description: createUserDefined stores it in a
// registry and puts only a key into the node, and registeredWidget turns the key back into the
// widget.
TEST(XTypeInfo, UserWidgetsGoThroughTheRegistry) {
    vek::XTypeInfo info;
    EXPECT_EQ(info.getString(QStringLiteral("autoLabel"), QString()), QStringLiteral("true"));
    vek::XNode* separator = info.createSeparator();
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->getType(), QStringLiteral("Separator"));
    EXPECT_FALSE(separator->hasName());

    auto* widget = new QWidget();
    vek::Attr* entry = info.createUserDefined(widget, QStringLiteral("who"), QStringLiteral("Who"),
                                              QStringLiteral("one|two"));
    ASSERT_NE(entry, nullptr);
    // The new entry hangs below info as its child; the caller gets a pointer to look at or extend
    // it.
    EXPECT_EQ(entry->parent(), &info);
    // The qualified call asks for the node type; the value type is the attribute checked on the
    // next line.
    EXPECT_EQ(entry->XNode::getType(), QStringLiteral("Attr"));
    EXPECT_EQ(entry->getString(QStringLiteral("type"), QString()), QStringLiteral("userDefined"));
    EXPECT_EQ(entry->getString(QStringLiteral("label"), QString()), QStringLiteral("Who"));
    EXPECT_EQ(entry->getString(QStringLiteral("toolTip"), QString()), QStringLiteral("one|two"));
    // The widget gets its tool tip with real line breaks, while the attribute keeps the '|' form.
    EXPECT_EQ(widget->toolTip(), QStringLiteral("one\ntwo"));
    const QString id = entry->getString(QStringLiteral("_pointer_x_"), QString());
    bool numeric = false;
    id.toULongLong(&numeric, 10);
    EXPECT_TRUE(numeric);
    // The key looks like a number but must not be the address of the widget, so it is of use only
    // together with the registry.
    EXPECT_NE(id, QString::number(reinterpret_cast<quintptr>(widget)));
    EXPECT_EQ(vek::XTypeInfo::registeredWidget(id), widget);

    vek::Attr* second = info.createUserDefined(nullptr, QString(), QString(), QString());
    ASSERT_NE(second, nullptr);
    // Without a widget there is nothing to register, so the entry is made without a key.
    EXPECT_FALSE(second->hasAttribute(QStringLiteral("_pointer_x_")));
    EXPECT_EQ(info.createUserDefined(nullptr, QStringLiteral("who"), QString(), QString()), nullptr)
        << "a name already taken gives no second entry";

    delete widget;
    // The registry must drop a widget when it is destroyed. An entry may outlive its widget, and
    // its key then gives nullptr instead of a dangling pointer.
    EXPECT_EQ(vek::XTypeInfo::registeredWidget(id), nullptr);
    EXPECT_EQ(vek::XTypeInfo::registeredWidget(QStringLiteral("x")), nullptr);
}

// A small enumeration with the range 1 to 3, both ends included. It starts at -1, outside the
// range, so the test can see that reading has really set it.
struct Speed : vek::BaseEnum {
    int v = -1;
    QString enumName() override { return QStringLiteral("Speed"); }
    int value() const override { return v; }
    int minimum() override { return 1; }
    int maximum() override { return 3; }
    void reserved() override {}
    void setValue(int x) override { v = x; }
    QString valueName(int x) override { return QStringLiteral("s%1").arg(x); }
};

// fromXNode and toXNode work on a child node whose type is the enumeration's name. Reading creates
// that child if it is missing and forces the value into the range.
TEST(BaseEnum, ReadsClampedAndWrites) {
    vek::XNode parent;
    Speed speed;
    speed.fromXNode(&parent);
    ASSERT_EQ(parent.size(), 1u);
    EXPECT_EQ(parent.nodeAt(0)->getType(), QStringLiteral("Speed"));
    EXPECT_EQ(speed.v, 1) << "a missing value reads 0 and is raised to the minimum";
    // 9 lies above the maximum, so reading must give 3.
    parent.nodeAt(0)->setInt(QStringLiteral("value"), 9);
    speed.fromXNode(&parent);
    EXPECT_EQ(speed.v, 3);
    speed.v = 2;
    speed.toXNode(&parent);
    // Writing reuses the child that reading has made; a second one would leave two values to
    // choose from.
    EXPECT_EQ(parent.size(), 1u);
    EXPECT_EQ(parent.nodeAt(0)->getInt(QStringLiteral("value"), 0), 2);
    QStringList names;
    // The callback gets the result of valueName for 1, 2 and 3 in rising order.
    speed.iterateStrings([&](QString n) { names << n; });
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}));
}

}  // namespace

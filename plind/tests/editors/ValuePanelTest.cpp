// The editor base and the value panels: string setters per type family, the name rule,
// printable forms, labels, delayed focus and the order of the accept notifications.
#include "EditorLog.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorQTimeZone.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using editortest::linesAt;
using editortest::linesOfLevel;

TEST(ValuePanel, BoolTextsInAllThreeSetters) {
    struct Row {
        const char* text;
        bool value;
    };
    // Just four spellings mean true. The text is not trimmed and mixed case such as "tRUE" does
    // not count. Anything else, the empty text included, gives false and is not refused, unlike
    // with the number editors.
    const Row rows[] = {{"true", true}, {"1", true},   {"TRUE", true},  {"True", true},
                        {"yes", false}, {"on", false}, {"tRUE", false}, {" true", false},
                        {"", false},    {"0", false},  {"false", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        vek::EditorBool editor;
        int fired = 0;
        editor.listenerAccept += [&](const bool&) { ++fired; };
        // The editor starts from the opposite value, as do the limits below, so a setter that did
        // nothing would fail in each row.
        editor.setValueCurrent(!row.value);
        editor.setStringCurrent(QString::fromLatin1(row.text));
        EXPECT_EQ(editor.valueCurrent(), row.value);
        // The limit accessors return references, so they can be assigned directly, past the string
        // setters under test.
        editor.valueMin() = !row.value;
        editor.valueMax() = !row.value;
        editor.setStringMin(QString::fromLatin1(row.text));
        editor.setStringMax(QString::fromLatin1(row.text));
        EXPECT_EQ(editor.valueMin(), row.value);
        EXPECT_EQ(editor.valueMax(), row.value);
        EXPECT_EQ(fired, 0);
    }
}

TEST(ValuePanel, NumberTextsKeepTheValueWhenTheyFail) {
    vek::TypeEditor<int> number;
    number.setValueCurrent(7);
    struct Row {
        const char* text;
        int value;
    };
    // The rows build on each other: after " 43 " the three refused texts keep 43, and the empty
    // text then sets 0. The last number has the LL suffix because 2147483648 without its sign does
    // not fit an int, while the negative value does.
    const Row rows[] = {{"42", 42},
                        {" 43 ", 43},
                        {"42a", 43},
                        {"0x10", 43},
                        {"1e3", 43},
                        {"", 0},
                        {"-2147483648", -2147483648LL}};
    vektest::CaptureLogger log;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        number.setStringCurrent(QString::fromLatin1(row.text));
        EXPECT_EQ(number.valueCurrent(), row.value);
    }
    // The log is flushed before counting, so that lines still waiting are not missed.
    log.flush();
    // Each refused text is named once.
    EXPECT_EQ(linesOfLevel(log, vek::LOG_WARN), 3);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      "AbstractPanel::setStringCurrent, cannot read '42a' as int32, value kept"),
              1);
    // The string setter goes through setValueCurrent: the line shows the value.
    number.setStringCurrent(QStringLiteral("12"));
    EXPECT_EQ(number.getLineEditor()->unTrimmed_text(), QStringLiteral("12"));

    vek::TypeEditor<short> small;
    small.setStringCurrent(QStringLiteral("300"));
    // 70000 is beyond a short. The setter keeps 300 and does not store the number cut to 16 bits,
    // which would be 4464.
    small.setStringCurrent(QStringLiteral("70000"));
    EXPECT_EQ(small.valueCurrent(), 300);
    vek::TypeEditor<unsigned short> unsignedSmall;
    // A negative text is refused for an unsigned type and the value stays at its initial 0; a
    // plain conversion would have wrapped to 65535.
    unsignedSmall.setStringCurrent(QStringLiteral("-1"));
    EXPECT_EQ(unsignedSmall.valueCurrent(), 0);

    vek::TypeEditor<double> real;
    real.setStringCurrent(QStringLiteral("2.5"));
    // The decimal sign is the point; a comma makes the text unreadable and 2.5 stays.
    real.setStringCurrent(QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(real.valueCurrent(), 2.5);
}

TEST(ValuePanel, ColourAndTimeZoneTexts) {
    vek::EditorQColor colour;
    colour.setStringCurrent(QStringLiteral("red"));
    EXPECT_EQ(colour.valueCurrent(), QColor(Qt::red));
    colour.setStringCurrent(QStringLiteral("#00ff00"));
    EXPECT_EQ(colour.valueCurrent(), QColor(Qt::green));
    // An unknown name keeps the colour (the swatch too) and says so.
    {
        vektest::CaptureLogger log;
        // The editor gets a size and is shown because the swatch is checked by its pixels further
        // down. A swatch that has not been laid out gives no useful picture.
        colour.resize(80, 30);
        colour.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&colour));
        colour.setStringCurrent(QStringLiteral("no such colour"));
        EXPECT_EQ(colour.valueCurrent(), QColor(Qt::green));
        QWidget* swatch = colour.findChild<QWidget*>(QStringLiteral("colLabel"));
        ASSERT_NE(swatch, nullptr);
        // One pixel in the middle is compared with some tolerance. It shows that the refused name
        // left the painted colour alone and not just the stored one.
        const QImage shot = swatch->grab().toImage();
        EXPECT_TRUE(
            vektest::colourNear(shot, shot.width() / 2, shot.height() / 2, QColor(Qt::green)));
        log.flush();
        EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                          "AbstractPanel::setStringCurrent, cannot read 'no such colour' as "
                          "QColor, value kept"),
                  1);
    }

    vek::EditorQTimeZone zone;
    zone.setStringCurrent(QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(zone.valueCurrent().id(), QByteArray("Europe/Berlin"));
    // An unknown zone keeps the old one, but the empty text below clears the value to an invalid
    // zone. Empty input is a value of its own here, not a failure.
    zone.setStringCurrent(QStringLiteral("Mars/Olympus"));
    EXPECT_EQ(zone.valueCurrent().id(), QByteArray("Europe/Berlin"));
    zone.setStringCurrent(QString());
    EXPECT_FALSE(zone.valueCurrent().isValid());
}

TEST(ValuePanel, LimitSettersNeverTouchTheValue) {
    vek::TypeEditor<int> number;
    number.setValueCurrent(5);
    int fired = 0;
    number.listenerAccept += [&](const int&) { ++fired; };
    number.listenerAcceptString += [&](const QString&) { ++fired; };
    // The value 5 now lies below the minimum 10 and above the maximum 1, and it still stays. The
    // limit setters neither correct it nor announce anything.
    number.setStringMin(QStringLiteral("10"));
    number.setStringMax(QStringLiteral("1"));
    EXPECT_EQ(number.valueCurrent(), 5);
    EXPECT_EQ(number.valueMin(), 10) << "a minimum above the maximum is stored as it is";
    EXPECT_EQ(number.valueMax(), 1);
    // Limits follow the same rule as the value: an unreadable text keeps the old limit, and an
    // empty one sets 0.
    number.setStringMin(QStringLiteral("x"));
    EXPECT_EQ(number.valueMin(), 10);
    number.setStringMax(QString());
    EXPECT_EQ(number.valueMax(), 0);
    EXPECT_EQ(fired, 0);
}

TEST(ValuePanel, DefaultLimitsAndTypeNames) {
    vek::TypeEditor<int> i;
    EXPECT_EQ(i.valueMin(), std::numeric_limits<int>::min());
    EXPECT_EQ(i.valueMax(), std::numeric_limits<int>::max());
    EXPECT_EQ(i.getType(), QStringLiteral("int32"));
    vek::TypeEditor<float> f;
    // The lowest float is the negated maximum. numeric_limits<float>::min() is the smallest
    // positive normal number, so using it here would shut out zero and all negative numbers.
    EXPECT_EQ(f.valueMin(), -std::numeric_limits<float>::max());
    EXPECT_GT(f.valueMax(), 3e38f);
    vek::TypeEditor<unsigned long long> u;
    EXPECT_EQ(u.valueMax(), std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(u.getType(), QStringLiteral("uint64"));
    vek::TypeEditor<QSize> size;
    EXPECT_EQ(size.valueCurrent(), QSize(-1, -1));
    vek::EditorQColor colour;
    // For colours the limits are black and white.
    EXPECT_EQ(colour.valueMin(), QColor(Qt::black));
    EXPECT_EQ(colour.valueMax(), QColor(Qt::white));
    vek::EditorBool b;
    EXPECT_TRUE(b.valueMax());
    struct Row {
        QString type;
        const char* expected;
    };
    // The names are fixed texts, and those of arrays do not follow the single types: a long long
    // is "int64" alone but "__int64" inside an array.
    const Row rows[] = {
        {vek::TypeEditor<short>().getType(), "int16"},
        {vek::TypeEditor<unsigned short>().getType(), "uint16"},
        {vek::TypeEditor<long long>().getType(), "int64"},
        {vek::TypeEditor<double>().getType(), "double"},
        {vek::TypeEditor<QString>().getType(), "QString"},
        {vek::TypeEditor<QRectF>().getType(), "QRectF"},
        {vek::TypeEditor<vek::Vector3>().getType(), "Vector3"},
        {vek::TypeEditor<vek::GuiArray<unsigned int>>().getType(), "GuiArray<unsigned int>"},
        {vek::TypeEditor<vek::GuiArray<long long>>().getType(), "GuiArray<__int64>"},
        {vek::TypeEditor<vek::GuiArray<unsigned long long>>().getType(),
         "GuiArray<unsigned __int64>"},
        {b.getType(), "bool"},
        {colour.getType(), "QColor"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.type, QString::fromLatin1(row.expected));
}

TEST(ValuePanel, NameRule) {
    vektest::CaptureLogger log;
    vek::TypeEditor<QString> editor;
    struct Row {
        QString name;
        bool ok;
        const char* warning;  // null: no log line
    };
    // Too short a name, empty or one character, is refused without a log line. From two characters
    // on, a name may hold letters, digits, the hyphen and the underscore, but it must not start
    // with a digit. Letters outside ASCII are refused even though Unicode counts them as letters,
    // and the warning names the first character that fails.
    const Row rows[] = {
        {QString(), false, nullptr},
        {QStringLiteral("a"), false, nullptr},
        {QStringLiteral("ab"), true, nullptr},
        {QStringLiteral("a-1"), true, nullptr},
        {QStringLiteral("A_b1"), true, nullptr},
        {QStringLiteral("1ab"), false,
         "AbstractEditor::parseStringGeneral, name must start_global with a letter ! - '1' not "
         "allowed"},
        {QStringLiteral("a b"), false,
         "AbstractEditor::parseStringGeneral, name, char ' ' not allowed !"},
        {QStringLiteral("\u00e9t\u00e9"), false,
         "AbstractEditor::parseStringGeneral, name, char '\u00e9' not allowed !"},
        {QStringLiteral("\u0436\u0443\u043a"), false,
         "AbstractEditor::parseStringGeneral, name, char '\u0436' not allowed !"},
    };
    int warnings = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(editor.parseStringGeneral(row.name, true), row.ok);
        // The second argument says whether the text is a name. With false, the same texts all
        // pass, the empty one too.
        EXPECT_TRUE(editor.parseStringGeneral(row.name, false));
        if (row.warning != nullptr) {
            ++warnings;
            EXPECT_EQ(linesAt(log, vek::LOG_WARN, QString::fromUtf8(row.warning)), 1);
        }
        // The running total is compared in each row, so a warning from an accepted name, from a
        // silent refusal or from the call with false would be noticed.
        EXPECT_EQ(linesOfLevel(log, vek::LOG_WARN), warnings);
    }
}

TEST(ValuePanel, PrintableForms) {
    vek::TypeEditor<int> i;
    i.setValueCurrent(42);
    EXPECT_EQ(i.toString(), QStringLiteral("AbstractPanel<int32>, valueCurrent:42"));
    vek::TypeEditor<float> f;
    f.setValueCurrent(0.5f);
    // The printable form writes a float with six decimals, while the string and XML forms use up
    // to six significant digits. That is why 1000000 is 1000000.000000 in the one and 1e+06 in the
    // others.
    EXPECT_EQ(f.toString(), QStringLiteral("AbstractPanel<float>, valueCurrent:0.500000"));
    f.setValueCurrent(1000000.0f);
    EXPECT_EQ(f.valueCurrentAsString(), QStringLiteral("1e+06"));
    EXPECT_EQ(f.valueCurrentAsXMLString(), QStringLiteral("1e+06"));
    EXPECT_EQ(f.toString(), QStringLiteral("AbstractPanel<float>, valueCurrent:1000000.000000"));
    vek::EditorBool b;
    b.setValueCurrent(true);
    EXPECT_EQ(b.toString(), QStringLiteral("AbstractPanel<bool>, valueCurrent:true"));
    vek::TypeEditor<vek::GuiArray<int>> a;
    vek::GuiArray<int> three;
    three.values = {1, 2, 3};
    a.setValueCurrent(three);
    // The printable form of an array adds its size and brackets, while the string form is just the
    // elements, as they would be typed into the line.
    EXPECT_EQ(a.toString(),
              QStringLiteral("AbstractPanel<GuiArray<int>>, valueCurrent:size():3, [1,2,3]"));
    EXPECT_EQ(a.valueCurrentAsString(), QStringLiteral("1,2,3"));
    vek::TypeEditor<vek::GuiArray<unsigned int>> empty;
    EXPECT_EQ(empty.toString(),
              QStringLiteral("AbstractPanel<GuiArray<unsigned int>>, valueCurrent:size():0, []"));

    vektest::CaptureLogger log;
    // The argument 3 arrives as the space of the log line, not as blanks in its text.
    i.showInfo(3);
    log.flush();
    bool found = false;
    // The lines are searched by hand because level and space of the matching one have to be
    // checked too.
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.text == QStringLiteral("AbstractPanel<int32>, valueCurrent:42")) {
            found = true;
            EXPECT_EQ(line.level, unsigned(vek::LOG_TEST));
            EXPECT_EQ(line.space, 3u);
        }
    }
    EXPECT_TRUE(found);
}

TEST(ValuePanel, LabelsGoInFrontNewestFirst) {
    vek::TypeEditor<int> editor;
    int changed = 0;
    editor.listenerChanged += [&]() { ++changed; };
    vek::XLabel* first = editor.insertLabel(QStringLiteral("first"), 0, 0);
    EXPECT_EQ(changed, 1);
    // Each label goes in at position 0 and pushes the others back, so the later call ends up in
    // front and the line editor moves from position 1 to 2.
    vek::XLabel* second = editor.insertLabel(QStringLiteral("second"), -1, Qt::AlignRight);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(editor.widgetAt(0), second);
    EXPECT_EQ(editor.widgetAt(1), first);
    EXPECT_EQ(editor.widgetAt(2), editor.getLineEditor());
    EXPECT_EQ(first->parentWidget(), &editor);
    EXPECT_EQ(first->minimumWidth(), 0) << "0 and -1 set no minimum width";
    EXPECT_EQ(second->minimumWidth(), 0);
    EXPECT_EQ(second->alignment(), Qt::Alignment(Qt::AlignRight));
    EXPECT_TRUE(first->toolTip().isEmpty());

    // First here means the label in front, which is the one inserted last. The older label keeps
    // its width.
    editor.setMinWidthLabel(120);
    EXPECT_EQ(second->minimumWidth(), 120);
    EXPECT_EQ(first->minimumWidth(), 0) << "only the first label is widened";

    vek::TypeEditor<int> plain;
    // With no label there is nothing to widen. The call must not fall back to the widget at
    // position 0, which is the line editor, and it is not remembered for a label added later, so
    // that one gets its width as an argument.
    plain.setMinWidthLabel(80);
    EXPECT_EQ(plain.getLineEditor()->minimumWidth(), 0);
    vek::XLabel* wide = plain.insertLabel(QStringLiteral("w"), 80, 0);
    EXPECT_EQ(wide->minimumWidth(), 80);
}

TEST(ValuePanel, AcceptCallsTypedListenersFirst) {
    vek::TypeEditor<int> editor;
    editor.setValueCurrent(9);
    std::vector<QString> calls;
    editor.listenerAccept += [&](const int& v) { calls.push_back(QStringLiteral("a%1").arg(v)); };
    editor.listenerAccept += [&](const int& v) { calls.push_back(QStringLiteral("b%1").arg(v)); };
    editor.listenerAcceptString +=
        [&](const QString& t) { calls.push_back(QStringLiteral("s") + t); };
    // One call goes through the typed list in the order of registration and then through the
    // string list, so the result is a9, b9, s9.
    editor.fireAccept();
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("a9"), QStringLiteral("b9"),
                                           QStringLiteral("s9")}));
    calls.clear();
    // Switching the typed list off silences only that list; the string listeners still hear of the
    // accept.
    editor.listenerAccept.enable(false);
    editor.fireAccept();
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("s9")}));

    int errors = 0;
    editor.listenerParseError += [&]() { ++errors; };
    editor.fireParseError();
    EXPECT_EQ(errors, 1);
}

TEST(ValuePanel, DelayedFocusWaitsForTheLoopAndDiesWithTheEditor) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new vek::XLineEdit();
    auto* editor = new vek::TypeEditor<int>();
    layout->addWidget(other);
    layout->addWidget(editor);
    window.show();
    // Focus needs an active window, so the checks below would mean nothing without this wait.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QApplication::processEvents();
    // Even a delay of 0 goes through the event loop. The focus is still on the other field right
    // after the call and moves once events are processed.
    editor->setFocusMS(0);
    EXPECT_FALSE(editor->getLineEditor()->hasFocus()) << "not inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&]() { return editor->getLineEditor()->hasFocus(); }, 2000));

    other->setFocus();
    editor->setFocusMS(50);
    // The editor is deleted well within its 50 ms, and deleting it also takes it out of the window
    // and the layout. The wait of 150 ms then runs past the moment when the call was due, so a
    // call that outlived the editor would show up here.
    delete editor;  // the pending call is dropped with it
    QTest::qWait(150);
    EXPECT_TRUE(other->hasFocus());
    // A delay beyond 32 bits does not wrap round to a short one.
    auto* late = new vek::TypeEditor<int>();
    layout->addWidget(late);
    // 0x100000000 is 2 to the power of 32, so the delay cut to 32 bits would be 10 ms. The focus
    // would then have moved well before the 100 ms are over.
    late->setFocusMS(0x100000000ULL + 10);
    QTest::qWait(100);
    EXPECT_FALSE(late->getLineEditor()->hasFocus());
}

}  // namespace

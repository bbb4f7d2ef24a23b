// Colours as text and node attributes, background style sheets, screen pixels, flashing and
// the pressed/hover button style.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "ModalBoxes.h"
#include "Screens.h"

#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/XColors.h"
#include "vek/plind/XTools.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

using vek::XTools;

// Text made of digits is read as a decimal number holding the red, green and blue bytes; other
// text goes by colour names and # forms. With eight digits after the # the first two are alpha.
// Negative, empty and unknown text gives an invalid colour, not black.
TEST(ColorsTest, ColorFromStringForms) {
    struct Case {
        const char* text;
        QColor expected;  // invalid: no colour
    };
    const QColor red(255, 0, 0);
    const Case cases[] = {
        {"#ff0000", red},
        {"red", red},
        {"16711680", red},        // decimal 0xFF0000
        {"4294901760", red},      // 0xFFFF0000: the top byte does not make it transparent
        {"0", QColor(0, 0, 0)},   // opaque black
        {"#0f0", QColor(0, 255, 0)},
        {"#80ff0000", QColor(255, 0, 0, 0x80)},
        {"nosuchcolour", QColor()},
        {"", QColor()},
        {"-5", QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QColor got = XTools::colorFromString(QString::fromLatin1(c.text));
        EXPECT_EQ(got.isValid(), c.expected.isValid());
        // An invalid QColor still returns channel values, so they are compared only where a colour
        // is expected.
        if (c.expected.isValid()) {
            EXPECT_EQ(got.rgba(), c.expected.rgba());
        }
    }
}

// The attribute is written as #rrggbb: 10, 200, 30 becomes 0a, c8, 1e and the alpha of 128 is
// lost, so the colour comes back opaque.
TEST(ColorsTest, NodeAttributesRoundTripWithoutAlpha) {
    vek::XNode node;
    vek::colorToNode(&node, QStringLiteral("col"), QColor(10, 200, 30, 128));
    EXPECT_EQ(node.getString(QStringLiteral("col"), QString()), QStringLiteral("#0ac81e"));
    const QColor back = vek::colorFromNode(&node, QStringLiteral("col"), Qt::blue);
    EXPECT_EQ(back.rgba(), QColor(10, 200, 30).rgba());

    // A missing attribute gives the default; one that names no colour gives no colour.
    EXPECT_EQ(vek::colorFromNode(&node, QStringLiteral("none"), Qt::blue), QColor(Qt::blue));
    node.setString(QStringLiteral("bad"), QStringLiteral("greenish"));
    // The default stands in for a missing attribute only, so callers must still check isValid when
    // the text may be wrong.
    EXPECT_FALSE(vek::colorFromNode(&node, QStringLiteral("bad"), Qt::blue).isValid());
    node.setString(QStringLiteral("num"), QStringLiteral("65280"));
    // Attributes accept decimal text too: 65280 is 0xFF00, pure green.
    EXPECT_EQ(vek::colorFromNode(&node, QStringLiteral("num"), Qt::blue), QColor(0, 255, 0));
}

TEST(ColorsTest, VariantsAsTextAndAttributes) {
    EXPECT_EQ(vek::variantFromString(QStringLiteral("12"), QVariant::Int), QVariant(876));
    EXPECT_EQ(vek::variantFromString(QStringLiteral("12"), QVariant::String),
              QVariant(QStringLiteral("12")));
    // Asking for the invalid type gives an invalid variant, whatever the text says.
    EXPECT_FALSE(vek::variantFromString(QStringLiteral("12"), QVariant::Invalid).isValid());
    // A colour in a variant is written like a colour attribute, without its alpha of 4.
    EXPECT_EQ(vek::variantToString(QVariant(QColor(1, 2, 3, 4))), QStringLiteral("#010203"));

    vek::XNode node;
    vek::variantToNode(&node, QStringLiteral("c"), QVariant(QColor(Qt::red)));
    EXPECT_EQ(node.getString(QStringLiteral("c"), QString()), QStringLiteral("#ff0000"));
    node.setString(QStringLiteral("v"), QStringLiteral("7"));
    EXPECT_EQ(vek::variantFromNode(&node, QStringLiteral("v"), QVariant(3)), QVariant(3));
}

// The class name becomes the selector of the background rules. A button and a label keep their own
// class, although QLabel derives from QFrame, while a tree view falls back to its base class
// QFrame.
TEST(ColorsTest, StyleSheetSelectorClass) {
    QPushButton button;
    QTreeView tree;
    QLabel label;
    QWidget plain;
    QFrame frame;
    struct Case {
        QWidget* widget;
        const char* type;
    };
    const Case cases[] = {{&button, "QPushButton"}, {&tree, "QFrame"}, {&label, "QLabel"},
                          {&plain, "QWidget"}, {&frame, "QFrame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(XTools::get_first_QType_from_XType(c.widget), QString::fromLatin1(c.type));
    }
}

TEST(ColorsTest, GreenBackgroundIsPaintedAndSeenOnScreen) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Green button"), &window);
    auto* tree = new QTreeView(&window);
    layout->addWidget(button);
    layout->addWidget(tree);
    // Both overloads write the same kind of rule: a QColor is turned into its # text, and a string
    // is put in as it stands.
    XTools::setBackgroundColor(button, QColor(Qt::green));
    XTools::setBackgroundColor(tree, QStringLiteral("#00ff00"));
    EXPECT_EQ(button->styleSheet(), QStringLiteral(".QPushButton{background-color:#00ff00;}"));
    EXPECT_EQ(tree->styleSheet(), QStringLiteral(".QFrame{background-color:#00ff00;}"));

    window.resize(320, 240);
    window.move(40, 60);
    window.show();
    // The window must really be on screen, since its pixels are read back in two ways below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = vektest::grabScreen(&window, QStringLiteral("background-green"));
    // The style draws its bevel over the colour: green dominates, it is not exactly #00ff00.
    const QPoint inButton = button->geometry().topLeft() + QPoint(8, button->height() / 2);
    // The point is in window coordinates, as the image shows the window, and lies near the
    // button's left edge, clear of the centred text.
    const QColor pixel = image.pixelColor(inButton);
    EXPECT_GT(pixel.green(), 200);
    EXPECT_LT(pixel.red(), 160);
    EXPECT_LT(pixel.blue(), 160);

    // The same pixel read from the screen.
    const QColor onScreen = XTools::grabScreenColor(button->mapToGlobal(QPoint(8, button->height() / 2)));
    ASSERT_TRUE(onScreen.isValid());
    // rgb() leaves alpha out, so only the visible colour of the two readings is compared.
    EXPECT_EQ(onScreen.rgb(), pixel.rgb());
}

TEST(ColorsTest, SetBackgroundReplacesOtherRulesAndNullLogs) {
    vektest::CaptureLogger log;
    QLabel label;
    label.setStyleSheet(QStringLiteral("QLabel{color:red;}"));
    // The whole style sheet is replaced, not extended: the red text rule is gone afterwards. A
    // caller that needs other rules must set them again.
    XTools::setBackgroundColor(&label, QStringLiteral("blue"));
    EXPECT_EQ(label.styleSheet(), QStringLiteral(".QLabel{background-color:blue;}"));
    // Calls with a null widget log a line and return. The query answers gray, which a caller
    // cannot tell from a real gray background.
    XTools::setBackgroundColor(nullptr, QStringLiteral("blue"));
    EXPECT_EQ(XTools::backgroundColor(nullptr), QColor(Qt::gray));
    XTools::flash_widget(nullptr, Qt::red, Qt::white, 10);
    log.flush();
    const QList<vektest::CapturedLine> lines = log->lines();
    // Looks for a line with this exact level and text anywhere in the log, so the order of the
    // lines does not matter.
    auto has = [&](unsigned level, const char* text) {
        for (const auto& l : lines)
            if (l.level == level && l.text == QLatin1String(text)) return true;
        return false;
    };
    EXPECT_TRUE(has(vek::LOG_ERROR, "XTools::setBackgroundColor, widget == nullptr"));
    EXPECT_TRUE(has(vek::LOG_WARN, "vek::backgroundColor, w == null ?"));
    EXPECT_TRUE(has(vek::LOG_ERROR, "XTools::flash_widget, widget == nullptr"));
}

// The first colour is set before flash_widget returns; the second follows after the delay and
// needs a running event loop, which qWaitFor provides. The first colour can therefore be checked
// without waiting.
TEST(ColorsTest, FlashStartsAtOnceAndEndsAfterTheDelay) {
    QLabel label(QStringLiteral("field"));
    XTools::flash_widget(&label, QColor(Qt::transparent), QColor(Qt::white), 80);
    // Full transparency is written as a word, because the #rrggbb form has no alpha and would give
    // black.
    EXPECT_EQ(label.styleSheet(), QStringLiteral(".QLabel{background-color:transparent;}"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return label.styleSheet() == QStringLiteral(".QLabel{background-color:#ffffff;}");
    }));

    // Ending on transparent works too.
    XTools::flash_widget(&label, QColor(Qt::red), QColor(Qt::transparent), 30);
    EXPECT_EQ(label.styleSheet(), QStringLiteral(".QLabel{background-color:#ff0000;}"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return label.styleSheet() == QStringLiteral(".QLabel{background-color:transparent;}");
    }));
}

// The end step is still pending when the label is deleted, as no event loop has run in between.
// The witness has the longer delay, 60 ms against 40, so waiting for it also waits past the
// deleted label's turn.
TEST(ColorsTest, FlashOfAWidgetDeletedMeanwhileTouchesNothing) {
    auto* label = new QLabel(QStringLiteral("gone"));
    QLabel witness(QStringLiteral("stays"));
    XTools::flash_widget(label, Qt::red, Qt::white, 40);
    XTools::flash_widget(&witness, Qt::red, Qt::white, 60);
    delete label;
    // The witness's end step runs after the deleted widget's one; the sanitizers watch.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return witness.styleSheet() == QStringLiteral(".QLabel{background-color:#ffffff;}");
    }));
}

TEST(ColorsTest, ButtonStyleFrameAndWindowFlags) {
    QPushButton button;
    // The colours serve hover, hover while checked, pressed and checked, in that order. The
    // pressed colour is used twice, so a checked button looks the same as an unchecked one while
    // held down. The alpha of 10 is dropped from the text.
    XTools::setXButton_Style(&button, QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3),
                             QColor(4, 4, 4, 10));
    EXPECT_EQ(button.styleSheet(),
              QStringLiteral("QPushButton {}"
                             ":hover:!pressed{background-color:#010101}"
                             ":hover:checked{background-color:#020202}"
                             ":pressed { background-color:#030303}"
                             ":pressed:checked { background-color:#030303}"
                             ":checked {background-color:#040404}"));

    QFrame frame;
    XTools::setSunken(&frame);
    // 50 is 0x32: QFrame::Sunken (0x30) combined with QFrame::Panel (0x02).
    EXPECT_EQ(frame.frameStyle(), 50);

    QWidget window(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                Qt::WindowStaysOnTopHint);
    // Removes the title and close button hints and adds the frameless one, but keeps flags that
    // have nothing to do with the frame, such as staying on top.
    XTools::setFrameless(&window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
}

// The sheet goes to the given widget alone: neither another label nor the application gets it. The
// style checked below is different, as one QStyle object serves the whole application.
TEST(ColorsTest, DarkStyleSheetOnTheGivenWidgetOnly) {
    QLabel dark;
    QLabel other;
    other.setStyleSheet(QStringLiteral("QLabel{color:red;}"));
    const QString sheet = XTools::setDarkStyle(&dark);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(dark.styleSheet(), sheet);
    EXPECT_EQ(other.styleSheet(), QStringLiteral("QLabel{color:red;}"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("fusion"));
    // Without a widget only the text comes back.
    EXPECT_EQ(XTools::setDarkStyle(nullptr), sheet);
}

// Accepting without touching anything returns the start colour. On cancel the result is false and
// the output keeps its value, so a caller may pass its current colour there. The helper is set up
// before each call because the chooser blocks until it is closed.
TEST(ColorsTest, ColourChooserAcceptedOrCancelled) {
    QColor out(Qt::black);
    auto seen = vektest::endModalLater(QStringLiteral("OK"));
    EXPECT_TRUE(XTools::getTheColor(QColor(12, 34, 56), out, nullptr));
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(out, QColor(12, 34, 56));

    // Reset to black, so that a value left by the first call cannot pass for an untouched one.
    out = QColor(Qt::black);
    seen = vektest::endModalLater(QString());  // Escape
    EXPECT_FALSE(XTools::getTheColor(QColor(200, 100, 50), out, nullptr));
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(out, QColor(Qt::black));
}

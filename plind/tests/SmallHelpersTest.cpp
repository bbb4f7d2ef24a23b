// Rectangle copies, the state-keeping painter, button groups with radio buttons, widget
// groups, the clipboard and the library's line in the log header.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XRadioButton.h"
#include "vek/plind/helper/PlindGroup.h"
#include "vek/plind/helper/PlindVersion.h"
#include "vek/plind/helper/QRECT.h"
#include "vek/plind/helper/XButtonGroup.h"
#include "vek/plind/helper/XClipboard.h"
#include "vek/plind/helper/XPainter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using vek::QRECT;

namespace {

// Width and height are plain differences of the extremes: x from 1 to 4 gives 3, y from 2 to 7
// gives 5. Negative coordinates and any point order work, one point gives a rectangle of size 0,
// and no points give a default QRect.
TEST(QRECT, ChangedCopies) {
    EXPECT_EQ(QRECT::calcBounds({QPoint(1, 2), QPoint(4, 7)}), QRect(1, 2, 3, 5));
    EXPECT_EQ(QRECT::calcBounds({QPoint(4, 7), QPoint(-3, 9), QPoint(1, 2)}), QRect(-3, 2, 7, 7));
    EXPECT_EQ(QRECT::calcBounds({QPoint(5, 5)}), QRect(5, 5, 0, 0));
    EXPECT_EQ(QRECT::calcBounds({}), QRect());

    const QRectF r(0, 0, 10, 10);
    // The rectangle is moved, not stretched: for its bottom to reach 50 at height 10, y becomes
    // 40. The same holds for the right edge and x.
    EXPECT_EQ(QRECT::setBottom(r, 50), QRectF(0, 40, 10, 10));
    EXPECT_EQ(QRECT::setRight(r, 50), QRectF(40, 0, 10, 10));
    // The size stays as it is here, unlike with QRectF's own setX(), which moves only the left
    // edge and so changes the width.
    EXPECT_EQ(QRECT::setX(QRectF(3, 4, 5, 6), 7.5), QRectF(7.5, 4, 5, 6));
    EXPECT_EQ(QRECT::setY(QRectF(3, 4, 5, 6), -1), QRectF(3, -1, 5, 6));
    EXPECT_EQ(QRECT::setPos(QRect(3, 4, 5, 6), QPoint(10, 20)), QRect(10, 20, 5, 6));
    EXPECT_EQ(QRECT::setPos(QRect(3, 4, 5, 6), 1, 2), QRect(1, 2, 5, 6));
    EXPECT_EQ(QRECT::setPos(QRectF(3, 4, 5, 6), 1.5, 2.5), QRectF(1.5, 2.5, 5, 6));
    EXPECT_EQ(QRECT::setSize(QRect(3, 4, 5, 6), QSize(7, 8)), QRect(3, 4, 7, 8));
    EXPECT_EQ(QRECT::setSize(QRect(3, 4, 5, 6), 1, 1), QRect(3, 4, 1, 1));
    EXPECT_EQ(QRECT::setSize(QRectF(3, 4, 5, 6), 0.5, 2), QRectF(3, 4, 0.5, 2));
}

// fromRgb() ignores the alpha part and yields an opaque colour, so the result compares equal to a
// QColor made from a Qt colour name.
QColor at(const QImage& image, int x, int y) { return QColor::fromRgb(image.pixel(x, y)); }

TEST(XPainter, DrawingCallsLeaveThePenAndBrushAsTheyWere) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The blue pen of width 1, set once, is the state to be kept. Each helper call with its
        // own colours is followed by a plain drawRect() that would show a pen or brush left
        // behind. The inner block ends the painter before pixels are read.
        vek::XPainter painter(&image);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawXRect(QRectF(5, 5, 20, 20), 4, Qt::red, Qt::SolidLine);
        painter.drawRect(QRect(35, 35, 20, 20));
        painter.fillCircle(QPointF(15, 45), 6, Qt::black, 1, Qt::green);
        painter.drawRect(QRect(35, 5, 20, 20));  // no green brush left behind
        painter.drawXLine(0, 58, 30, 58, 1, Qt::magenta, Qt::SolidLine);
        painter.drawString(40, 30, QString());
    }
    EXPECT_EQ(at(image, 5, 15), QColor(Qt::red));
    EXPECT_EQ(at(image, 6, 15), QColor(Qt::red));  // the wide pen
    // The left edge lies at x = 35. A pen still 4 wide would colour x = 36 as well, and a brush
    // left over would fill the middle at 45.
    EXPECT_EQ(at(image, 35, 45), QColor(Qt::blue));
    EXPECT_EQ(at(image, 36, 45), QColor(Qt::white));  // width 1, not 4
    EXPECT_EQ(at(image, 45, 45), QColor(Qt::white));
    EXPECT_EQ(at(image, 15, 45), QColor(Qt::green));
    EXPECT_EQ(at(image, 35, 15), QColor(Qt::blue));
    EXPECT_EQ(at(image, 45, 15), QColor(Qt::white));
    EXPECT_EQ(at(image, 10, 58), QColor(Qt::magenta));
}

// For the name "a" the button gets the text "Option A", the tool tip "Pick a" and the object name
// "a". Adding it to the layout makes the panel its parent, so radios holds plain pointers that are
// valid only while the panel lives.
struct RadioGroup {
    vek::XPanel panel{true};
    vek::XButtonGroup group;
    std::vector<vek::XRadioButton*> radios;
    explicit RadioGroup(const std::vector<QString>& names) {
        for (const QString& name : names) {
            auto* r = new vek::XRadioButton(QStringLiteral("Option ") + name.toUpper(),
                                            QStringLiteral("Pick ") + name);
            r->setObjectName(name);
            panel.layout()->addWidget(r);
            group.addRadio(r);
            radios.push_back(r);
        }
    }
};

TEST(XButtonGroup, ClicksFireBothListsAndTheRadioButton) {
    RadioGroup g({"a", "b", "c"});
    g.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.panel));
    std::vector<QAbstractButton*> buttons;
    std::vector<int> ids;
    int radioClicks = 0;
    g.group.listenerClickedButton += [&](QAbstractButton* b) { buttons.push_back(b); };
    g.group.listenerClickedId += [&](int id) { ids.push_back(id); };
    g.radios[1]->listenerClicked += [&] { ++radioClicks; };
    // The click goes near the left edge, onto the round indicator. The layout may stretch the
    // button, and its centre could then lie beyond the text, where a radio button takes no click.
    QTest::mouseClick(g.radios[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, g.radios[1]->height() / 2));
    QTest::mouseClick(g.radios[2], Qt::LeftButton, Qt::NoModifier, QPoint(6, g.radios[2]->height() / 2));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], g.radios[1]);
    EXPECT_EQ(buttons[1], g.radios[2]);
    EXPECT_EQ(ids, (std::vector<int>{g.group.id(g.radios[1]), g.group.id(g.radios[2])}));
    EXPECT_EQ(radioClicks, 1);
    EXPECT_TRUE(g.radios[2]->isChecked());
    EXPECT_EQ(g.radios[1]->getString(), QStringLiteral("Option B"));
    EXPECT_EQ(g.radios[1]->toolTip(), QStringLiteral("Pick b"));

    const QImage shot = vektest::grabScreen(&g.panel, QStringLiteral("radio-group"));
    EXPECT_GT(vektest::colourCount(shot), 3);
}

// The button is found by its object name "b", not by its text "Option B". The button checked
// before loses its check, and the call renumbers the group, so an id set by hand, like 42, does
// not survive it.
TEST(XButtonGroup, SetButtonCheckedLeavesOnlyTheNamedButtonsChecked) {
    RadioGroup g({"a", "b", "c"});
    g.group.setId(g.radios[2], 42);
    g.radios[0]->setChecked(true);
    g.group.setButtonChecked(QStringLiteral("b"), true);
    EXPECT_FALSE(g.radios[0]->isChecked());
    EXPECT_TRUE(g.radios[1]->isChecked());
    EXPECT_FALSE(g.radios[2]->isChecked());
    EXPECT_TRUE(g.group.exclusive());
    EXPECT_NE(g.group.id(g.radios[2]), 42);  // ids are given anew
    EXPECT_EQ(g.group.buttons().size(), 3);

    // An exclusive Qt group does not let its checked button be unchecked directly. The group must
    // therefore end up with no checked button and still be exclusive afterwards.
    g.group.uncheckAll();
    EXPECT_EQ(g.group.checkedButton(), nullptr);
    EXPECT_TRUE(g.group.exclusive());

    g.group.setEnabled(false);
    for (auto* r : g.radios) EXPECT_FALSE(r->isEnabled());
}

TEST(XRadioButton, BuiltWithoutTextStillReportsClicksAndText) {
    vek::XRadioButton radio;
    int clicks = 0;
    radio.listenerClicked += [&] { ++clicks; };
    radio.setString(QStringLiteral("Whole words"));
    EXPECT_EQ(radio.text(), QStringLiteral("Whole words"));
    EXPECT_EQ(radio.getString(), QStringLiteral("Whole words"));
    EXPECT_TRUE(radio.toolTip().isEmpty());
    radio.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(radio.set_args(QStringLiteral("Regex"), true, QString()), &radio);
    EXPECT_TRUE(radio.isChecked());
    EXPECT_EQ(radio.text(), QStringLiteral("Regex"));
}

// A second append of the same widget returns it as usual but adds nothing and logs one line, so
// the list keeps its first-come order. Removing a stranger gives false. The labels are declared
// before the group and so outlive its pointers.
TEST(PlindGroup, AppendsOnceRemovesAndSwitches) {
    vektest::CaptureLogger log;
    QLabel a, b, c, outside;
    vek::PlindGroup group;
    EXPECT_EQ(group.append(&a), &a);
    EXPECT_EQ(group += &b, &b);
    EXPECT_EQ(group.append(&a), &a);
    group += &c;
    EXPECT_EQ(group.toString(), QStringLiteral("3 widgets"));
    EXPECT_EQ(group.widgets(), (std::vector<QWidget*>{&a, &b, &c}));
    EXPECT_FALSE(group.remove(&outside));
    EXPECT_EQ(group.widgets().size(), 3u);

    group.setEnabled(false);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(c.isEnabled());
    EXPECT_TRUE(outside.isEnabled());

    EXPECT_TRUE(group -= &b);
    EXPECT_EQ(group.toString(), QStringLiteral("2 widgets"));
    group.show(2);
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("PlindGroup::append, Widget already in group")), 1);
    bool shown = false;
    // The lines are searched by hand because the indent is checked too: the 2 given to show() must
    // arrive as the line's space.
    for (const auto& line : log->lines())
        if (line.text == QStringLiteral("PlindGroup with 2 widgets")) {
            shown = true;
            EXPECT_EQ(line.level, unsigned(vek::LOG_DEBUG));
            EXPECT_EQ(line.space, 2u);
        }
    EXPECT_TRUE(shown);
}

TEST(XClipboard, TextLandsOnTheApplicationClipboard) {
    vek::XClipboard::setText(QStringLiteral("/home/user/notes/todo list.txt"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard),
              QStringLiteral("/home/user/notes/todo list.txt"));
}

TEST(PlindVersion, ListedOnceInTheLogHeader) {
    EXPECT_EQ(vek::PlindVersion::getVersion(), QStringLiteral("1.12.02"));
    EXPECT_DOUBLE_EQ(vek::PlindVersion::getVersionNumber(), 1.1202);
    const QString all = vek::PlindVersion::all();
    // The day may start with a blank because the compiler's date macro pads single digits that
    // way, as in "Jan  5 2024".
    EXPECT_TRUE(QRegularExpression(
                    R"(^lib:Plind 1\.12\.02 - build at [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} / [0-9]{2}:[0-9]{2}:[0-9]{2}$)")
                    .match(all)
                    .hasMatch())
        << all.toStdString();

    vektest::CaptureLogger log;
    vek::logInfoF("after the header");
    ASSERT_TRUE(log->waitFor("after the header"));
    int found = 0;
    // The search stops at the test's own line, so only what was logged before it counts. The
    // version line must be there exactly once: none means it was not listed, two that it was
    // listed twice.
    for (const auto& line : log->lines()) {
        if (line.text == QStringLiteral("after the header")) break;
        if (line.text == all) ++found;
    }
    EXPECT_EQ(found, 1);
}

}  // namespace

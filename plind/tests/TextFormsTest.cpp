// Text forms of toolkit values and event names, as log lines and debug views show them.
#include "vek/plind/XTools.h"

#include "vek/QtConversions.h"

#include "CaptureAppender.h"

#include <QBuffer>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLine>
#include <QMargins>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeZone>
#include <QVector2D>
#include <QVector3D>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using vek::XTools;

namespace {

// Family, size and hint are set outright so that the expected text doesn't hang on the machine's
// default font. Setting the point size leaves the pixel size at -1, and QFont gives TypeWriter and
// Courier the same number, which is why the table expects "styleHint:Courier".
QFont typewriterFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(10);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace

TEST(TextForms, ValuesAsTheLogShowsThem) {
    QBuffer buffer;
    // The data goes in before open(), since QBuffer ignores setData() on an open buffer; seek() in
    // turn needs the open one. At 1000 of 1234 bytes the buffer is not at its end, and with no
    // newline among the x's canReadLine stays false.
    buffer.setData(QByteArray(1234, 'x'));
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(1000);

    // Each row keeps a closure, run in the loop below, and the buffer's closure holds a reference,
    // so the buffer has to outlive the table. The event rows mark the borders of the numbering: a
    // nameless number below 1000 gives "Q-Other-Event", 1000 is "User", and the tried numbers
    // above it give "Q-X-Event".
    const struct {
        const char* what;
        std::function<QString()> form;
        QString expected;
    } cases[] = {
        {"opaque red", [] { return XTools::colorAsString(QColor(255, 0, 0)); },
         "(255, 0, 0, [255]) - #ff0000"},
        {"half-transparent colour", [] { return XTools::colorAsString(QColor(1, 2, 3, 128)); },
         "(1, 2, 3, [128]) - #010203"},
        {"margins: bottom before right",
         [] { return XTools::marginAsString(QMargins(1, 2, 3, 4)); }, "1,2,4,3"},
        {"typewriter font", [] { return XTools::fontAsString(typewriterFont()); },
         "(family:'DejaVu Sans Mono', styleHint:Courier, pointSize:10.000000, pixelSize:-1)"},
        {"zone in full", [] { return XTools::timeZoneAsString(QTimeZone("Europe/Berlin"), false); },
         "Europe/Berlin"},
        {"zone short", [] { return XTools::timeZoneAsString(QTimeZone("Europe/Berlin"), true); },
         "Berlin"},
        {"UTC short", [] { return XTools::timeZoneAsString(QTimeZone("UTC"), true); }, "UTC"},
        {"UTC in full", [] { return XTools::timeZoneAsString(QTimeZone("UTC"), false); }, "UTC"},
        {"empty list", [] { return XTools::stringListAsString({}); }, "()"},
        {"list without blanks",
         [] {
             // The blank in "a b" belongs to the element; the joining comma brings none of its
             // own, and elements are not quoted.
             return XTools::stringListAsString({"a b", "c"});
         },
         "(a b,c)"},
        {"vector like a list",
         [] {
             // The empty middle element still takes its place, hence two commas in a row.
             return XTools::stringVectorAsString({"x", "", "y"});
         },
         "(x,,y)"},
        {"2-D vector", [] { return XTools::Vector2D_as_string(QVector2D(1.5f, -2)); },
         "(1.500000, -2.000000)"},
        {"3-D vector", [] { return XTools::Vector3D_as_string(QVector3D(0, 1, 2)); },
         "(0.000000, 1.000000, 2.000000)"},
        {"null icon", [] { return XTools::iconToString(QIcon()); }, "isNull"},
        {"line", [] { return XTools::lineAsString(QLine(1, 2, 3, 4)); },
         "(" + vek::qt::toString(QPoint(1, 2)) + " <-> " + vek::qt::toString(QPoint(3, 4)) + ")"},
        {"image", [] { return XTools::imageToString(QImage(4, 3, QImage::Format_ARGB32)); },
         "{ size:" + vek::qt::toString(QSize(4, 3)) + ", depth:32 bits, pixel ratio:1.000000 }"},
        {"buffer in thousands", [&buffer] { return XTools::bufferToString(buffer); },
         "(sz:1.234, posMemory:1.000, canReadLine:false, atEnd:false)"},
        {"role", [] { return XTools::role_to_string(Qt::CheckStateRole); }, "CheckStateRole"},
        {"user role", [] { return XTools::role_to_string(Qt::UserRole); }, "UserRole"},
        {"role without a name", [] { return XTools::role_to_string(15); }, "UNKNOWN-ROLE:15"},
        {"drop action", [] { return XTools::drop_action_to_string(Qt::TargetMoveAction); },
         "TargetMoveAction"},
        {"unknown drop action", [] { return XTools::drop_action_to_string(Qt::DropAction(8)); },
         "unknown action"},
        {"219 has no name in Qt 5.15's table", [] { return XTools::qEventToString(219); },
         "Q-Other-Event"},
        {"a gap below 219", [] { return XTools::qEventToString(150); }, "Q-Other-Event"},
        {"999", [] { return XTools::qEventToString(999); }, "Q-Other-Event"},
        {"1000", [] { return XTools::qEventToString(1000); }, "User"},
        {"1001", [] { return XTools::qEventToString(1001); }, "Q-X-Event"},
        {"kernel function event", [] { return XTools::qEventToString(9100); }, "Q-X-Event"},
        {"0", [] { return XTools::qEventToString(0); }, "None"},
        {"shared number: first declared", [] { return XTools::qEventToString(121); },
         "ApplicationActivate"},
        {"null event", [] { return XTools::toString(static_cast<const QEvent*>(nullptr)); },
         "QEvent==nullptr"},
        {"null object", [] { return XTools::toString(static_cast<const QObject*>(nullptr)); },
         "obj==nullptr"},
    };
    // EXPECT rather than ASSERT, so one wrong form doesn't hide the rows after it; the label names
    // the row that failed.
    for (const auto& c : cases) EXPECT_EQ(c.form(), c.expected) << c.what;
}

TEST(TextForms, EventsAndObjectsByTheirRunTimeType) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The number in brackets is the event's type value; the qEventToString overload for events
    // gives the bare name.
    EXPECT_EQ(XTools::toString(&press), "MouseButtonPress (2)");
    EXPECT_EQ(XTools::qEventToString(&press), "MouseButtonPress");

    QPushButton button;
    // Through a QObject pointer the static type says nothing of a button, so the class name has to
    // come from the object's virtual meta-object.
    const QObject* asObject = &button;
    EXPECT_EQ(XTools::toString(asObject), "QPushButton");
    // The "@name" part appears once an object name is set; the unnamed button above shows the
    // class alone.
    button.setObjectName("ok");
    EXPECT_EQ(XTools::toString(asObject), "QPushButton@ok");
}

TEST(TextForms, EventNamesAreTheToolkitsFirstDeclaredNames) {
    const QMetaEnum meta = QMetaEnum::fromType<QEvent::Type>();
    std::map<int, QString> firstNames;
    // Some numbers carry two names in QEvent::Type. emplace() leaves an existing entry alone, so
    // the key declared first wins, as for 121, which stays "ApplicationActivate".
    for (int i = 0; i < meta.keyCount(); ++i) firstNames.emplace(meta.value(i), meta.key(i));
    // The walk ends at 218 because the value table above already pins 219 as nameless. Gaps in the
    // numbering are walked too and must give the fallback name.
    for (int type = 0; type <= 218; ++type) {
        const auto it = firstNames.find(type);
        const QString expected = it == firstNames.end() ? "Q-Other-Event" : it->second;
        EXPECT_EQ(XTools::qEventToString(type), expected) << type;
    }
    EXPECT_EQ(XTools::qEventToString(1000), firstNames.at(1000));

    // Bound by reference, not copied: the address comparison below relies on it to show that
    // repeated calls hand out one table.
    const std::map<int, QString>& map = XTools::qevent_map_info();
    EXPECT_EQ(map.size(), 167u);
    // Type 0 is not in the map, yet qEventToString(0) answers "None", so a walk over the map alone
    // misses that name.
    EXPECT_EQ(map.count(0), 0u);
    // std::map sorts by key, so the first entry is the lowest number, 1, and the last is 1000.
    EXPECT_EQ(map.begin()->second, "Timer");
    EXPECT_EQ(map.rbegin()->second, "User");
    EXPECT_EQ(&XTools::qevent_map_info(), &map);
    for (const auto& [type, name] : map) EXPECT_EQ(XTools::qEventToString(type), name);
}

TEST(TextForms, EventTableInTheLog) {
    vektest::CaptureLogger log;
    XTools::show_qevent_map(2);
    log.flush();
    const QList<vektest::CapturedLine> lines = log->lines();
    int header = -1;
    // The loop doesn't stop at a match, so the last header in the log counts; -1 remains if there
    // is none, and the ASSERT below then keeps it from being used as an index.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].text == "XTools::show_qevent_map, size:167") header = i;
    ASSERT_GE(header, 0);
    EXPECT_EQ(lines[header].space, 2u);
    // The entries fill header + 1 to header + 167, so the last of them must be a valid index
    // before it is read.
    ASSERT_LT(header + 167, lines.size());
    EXPECT_EQ(lines[header + 1].text, "XTools::show_qevent_map, [1] = 'Timer'");
    // The entries stand four columns deeper than the header, which took the 2 passed in.
    EXPECT_EQ(lines[header + 1].space, 6u);
    EXPECT_EQ(lines[header + 167].text, "XTools::show_qevent_map, [1000] = 'User'");
}

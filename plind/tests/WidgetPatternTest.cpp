// The pieces every wrapped widget shares: file drops, string access across threads, the
// notify flag of setters, the growable argument and the slider lists.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "vek/plind/SliderEvents.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTools.h"
#include "SameAddress.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Sends Qt events to the wrapped widgets and checks what reaches their listener lists. For drops,
// touch creates real files, a Drops object subscribes to the four lists of an edit, and drop sends
// a drag enter followed by a drop. The string tests set text from a second thread and then run the
// event queue by hand, since the change is applied only there. The remaining tests check that a
// quiet setter stays quiet, what the growable argument does to size policies, and that a slider
// dragged by mouse events reports to its listeners and to the captured debug log.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Keeps the latest value from each list and, in order, the sequence of calls across all four. The
// lambdas capture this and are not removed again, so the object has to stay in place and no drop
// may be sent to the edit once it is gone.
struct Drops {
    std::vector<QString> order;
    std::vector<QString> files;
    QString file;
    QFileInfo info;
    std::vector<QFileInfo> infos;
    explicit Drops(vek::XLineEdit& edit) {
        edit.listenerFile += [this](const QString& p) {
            order.push_back("file");
            file = p;
        };
        edit.listenerFiles += [this](const std::vector<QString>& p) {
            order.push_back("files");
            files = p;
        };
        edit.listenerFileInfo += [this](const QFileInfo& i) {
            order.push_back("fileInfo");
            info = i;
        };
        edit.listenerFileInfos += [this](const std::vector<QFileInfo>& i) {
            order.push_back("fileInfos");
            infos = i;
        };
    }
};

// Sends a drop; true when the widget accepted it.
bool drop(QWidget* target, QMimeData* mime) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Both events start out ignored, so an accepted state afterwards can only come from the
    // handling of the event.
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());  // every drag may enter
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    // Delivery is synchronous: the handlers have finished when sendEvent returns, so the event and
    // the caller's mime data may both live on the stack.
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST(XDropperFiles, TwoLocalFilesFireTheFourListsInOrder) {
    QTemporaryDir dir;
    const QString a = dir.filePath("A.txt");
    const QString b = dir.filePath("B.txt");
    touch(a);
    touch(b);
    vek::XLineEdit edit(QStringLiteral("kept"));
    EXPECT_TRUE(edit.acceptDrops());
    Drops d(edit);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    EXPECT_TRUE(drop(&edit, &mime));
    // Two files still cause one call per list. The single-value lists get the first path, the
    // vector lists get both.
    EXPECT_EQ(d.order, (std::vector<QString>{"file", "files", "fileInfo", "fileInfos"}));
    EXPECT_EQ(d.file, a);
    EXPECT_EQ(d.files, (std::vector<QString>{a, b}));
    EXPECT_EQ(d.info.absoluteFilePath(), a);
    ASSERT_EQ(d.infos.size(), 2u);
    EXPECT_EQ(d.infos[1].absoluteFilePath(), b);
    EXPECT_EQ(edit.unTrimmed_text(), QStringLiteral("kept"));  // the drop leaves the text
}

// Acceptance depends on URLs being present, delivery on their being local. A web link alone is
// accepted but fires nothing, and plain text is refused even when it looks like a path.
TEST(XDropperFiles, OnlyLocalFilesArriveAndOnlyUrlsAreAccepted) {
    QTemporaryDir dir;
    const QString c = dir.filePath("C.txt");
    touch(c);
    vek::XLineEdit edit;
    Drops d(edit);
    {
        QMimeData mime;
        mime.setUrls({QUrl(QStringLiteral("https://example.org/index.html"))});
        EXPECT_TRUE(drop(&edit, &mime));
        EXPECT_TRUE(d.order.empty());
    }
    {
        QMimeData mime;
        mime.setText(QStringLiteral("/etc/hostname"));
        EXPECT_FALSE(drop(&edit, &mime));
        EXPECT_TRUE(d.order.empty());
    }
    {
        QMimeData mime;  // the web link is skipped, the file arrives alone
        mime.setUrls({QUrl(QStringLiteral("https://example.org/")), QUrl::fromLocalFile(c)});
        EXPECT_TRUE(drop(&edit, &mime));
        EXPECT_EQ(d.files, (std::vector<QString>{c}));
    }
}

TEST(XDropperFiles, BlanksAroundAPathAreTrimmedUnlessTheFileHasThem) {
    QTemporaryDir dir;
    const QString blankEnd = dir.filePath("report ");  // a real name ending in a blank
    const QString plain = dir.filePath("plain.txt");
    touch(blankEnd);
    touch(plain);
    struct Row {
        QString dropped;
        QString arrives;
    };
    // The file on disk decides. "report " exists with its blank and arrives unchanged; "plain.txt"
    // with two blanks added does not exist and is trimmed. "missing " exists in neither form and
    // is trimmed too, so a path that arrives need not exist.
    const Row rows[] = {
        {blankEnd, blankEnd},
        {plain + "  ", plain},
        {dir.filePath("missing "), dir.filePath("missing")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dropped.toStdString());
        // A fresh edit and recorder for each row, so d.file cannot still hold the path of the row
        // before.
        vek::XLineEdit edit;
        Drops d(edit);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(row.dropped)});
        EXPECT_TRUE(drop(&edit, &mime));
        EXPECT_EQ(d.file, row.arrives);
    }
}

TEST(BaseGuiString, SetStringRunsInTheGuiThread) {
    vek::XLabel label(QStringLiteral("old"));
    vek::BaseGuiString& access = label;
    // In the widget's own thread the text is in place when setString returns; no events have to
    // run.
    access.setString(QStringLiteral("in gui thread"));
    EXPECT_EQ(label.text(), QStringLiteral("in gui thread"));
    EXPECT_EQ(access.getString(), QStringLiteral("in gui thread"));

    std::thread worker([&] { access.setString(QStringLiteral("from worker")); });
    // Joining runs no Qt events here, so the call has surely been made but still waits in the
    // queue at the next check.
    worker.join();
    EXPECT_EQ(label.text(), QStringLiteral("in gui thread"));  // posted, not run yet
    QCoreApplication::processEvents();
    EXPECT_EQ(label.text(), QStringLiteral("from worker"));
}

TEST(BaseGuiString, AWidgetGoneBeforeThePostedCallIsNotTouched) {
    vektest::SameAddress<vek::XLineEdit> place;
    vek::BaseGuiString* access = place.make();
    std::thread worker([&] { access->setString(QStringLiteral("late")); });
    worker.join();
    // The widget goes; a new one takes its address before the posted call runs.
    vek::XLineEdit* successor = place.make();
    successor->setText(QStringLiteral("own"));
    QCoreApplication::processEvents();
    // The address alone cannot tell the two widgets apart. The posted call has to be tied to the
    // life of the first one, or "late" would replace "own".
    EXPECT_EQ(successor->text(), QStringLiteral("own"));
}

TEST(WidgetPattern, NotifyFlagFalseFiresNothingTrueFiresAgain) {
    vek::XComboBox combo;
    // Filled with the flag off and before the listener is added, so the setup leaves nothing in
    // fired.
    combo.set_data(std::vector<QString>{"a", "b", "c"}, false);
    std::vector<int> fired;
    combo.listenerCurrentIndex += [&](int i) { fired.push_back(i); };
    EXPECT_TRUE(combo.item_index_select(1, false));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(fired.empty());
    // The quiet selection must not leave the combo's signals blocked, or later changes would go
    // unreported.
    EXPECT_FALSE(combo.signalsBlocked());
    EXPECT_TRUE(combo.item_index_select(2, true));
    EXPECT_EQ(fired, (std::vector<int>{2}));
}

TEST(WidgetPattern, GrowableArgument) {
    vek::XComboBox kept;
    // The two directions differ on purpose: a policy that was reset, swapped or applied to both
    // would show.
    kept.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    kept.set_args(vek::NOT_GROWABLE, false, {});
    EXPECT_EQ(kept.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(kept.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(kept.sizePolicy().horizontalStretch(), 0);

    vek::XComboBox grown;
    // Starts from Fixed without stretch in both directions, so each value checked below must come
    // from set_args.
    grown.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grown.set_args(vek::GROWABLE, false, {});
    EXPECT_EQ(grown.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(grown.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(grown.sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(grown.sizePolicy().verticalStretch(), 1);
}

// initStyleOption is protected in QSlider, so only a subclass can ask the style where the handle
// is. The answer depends on range, size and value, so call handle() after these are set.
class HandleSlider : public QSlider {
public:
    HandleSlider() : QSlider(Qt::Horizontal) {}
    QRect handle() {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

TEST(SliderEvents, ARealSliderFiresValuePressedAndReleased) {
    vektest::CaptureLogger log;
    // The switch is static and would stay on for later tests, so the end of this one turns it off
    // again.
    vek::XTools::setDebug(true);
    HandleSlider slider;
    slider.setRange(0, 100);
    slider.resize(220, 30);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    vek::SliderEvents events(&slider);
    EXPECT_EQ(events.getSlider(), &slider);
    std::vector<QString> order;
    std::vector<int> values;
    events.listenerPressed += [&] { order.push_back("pressed"); };
    events.listenerValueChanged += [&](int v) {
        // A drag may pass through several values. Repeated calls collapse into one entry, so 12
        // followed by 45 gives one "value" in order but two numbers in values.
        if (order.empty() || order.back() != "value") order.push_back("value");
        values.push_back(v);
    };
    events.listenerReleased += [&] { order.push_back("released"); };

    // The press has to hit the handle to start a drag; on the groove it would page or jump,
    // depending on the style.
    const QPoint start = slider.handle().center();
    const QPoint end = start + QPoint(100, 0);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, start);
    // As in a real drag, the move itself has no button, but its button state says that the left
    // one is held.
    QMouseEvent move(QEvent::MouseMove, end, slider.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(order, (std::vector<QString>{"pressed", "value", "released"}));
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), slider.value());
    // 100 pixels on a slider 220 wide with 100 steps are at least about 45 steps. The limit of 30
    // leaves room for differences between styles.
    EXPECT_GT(slider.value(), 30);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("AbstractSlider::AbstractSlider, QSlider::pressed")));
    EXPECT_TRUE(log->contains(
        QStringLiteral("AbstractSlider::AbstractSlider, valueChanged:%1").arg(slider.value())));
    EXPECT_TRUE(log->contains(QStringLiteral("AbstractSlider::AbstractSlider, QSlider::released")));
    vek::XTools::setDebug(false);
}

}  // namespace

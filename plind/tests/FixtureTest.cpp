// The GUI test fixture itself: the application is there, offscreen, and screenshots show what
// a widget paints.
#include "Screens.h"

#include <QFile>

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Must come before the yellow corner, which is painted over it.
        p.fillRect(rect(), QColor(0x33, 0x66, 0x99));
        p.fillRect(QRect(0, 0, 20, 10), Qt::yellow);
    }

public:
    // The test never resizes the widget, so the size of the screenshot follows from this hint.
    QSize sizeHint() const override { return QSize(160, 90); }
};

TEST(GuiFixture, ScreenshotOfAPaintedWidget) {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    Painted w;
    const QImage image = vektest::grabScreen(&w, "fixture-selftest");
    ASSERT_FALSE(image.isNull());
    // The image is measured in device pixels, hence the factor.
    EXPECT_EQ(image.size(), QSize(160, 90) * w.devicePixelRatioF());
    EXPECT_FALSE(vektest::isBlank(image));
    // Exactly the two fills, with no blended edge colours.
    EXPECT_EQ(vektest::colourCount(image), 2);
    // (100, 60) lies outside the 20 by 10 yellow corner, (5, 5) inside it.
    EXPECT_TRUE(vektest::colourNear(image, 100, 60, QColor(0x33, 0x66, 0x99)));
    EXPECT_TRUE(vektest::colourNear(image, 5, 5, Qt::yellow));
    EXPECT_TRUE(QFile::exists(vektest::screensDir() + "/fixture-selftest.png"));
}

}  // namespace

/*
 * Draws the quadrant test image, writes images to disk, and finds and clicks lightweight
 * components through their host widget. A test looks up a button by its text, turns its rectangle
 * into host coordinates and clicks there, so the widget must be shown and laid out first.
 */
#include "ImageFixtures.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace imgtest {

QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const int hw = width / 2;
    const int hh = height / 2;
    p.fillRect(0, 0, hw, hh, kTopLeft);
    // The right and bottom parts take the remainder, so a width of 5 splits into 2 and 3 and
    // leaves no unpainted strip.
    p.fillRect(hw, 0, width - hw, hh, kTopRight);
    p.fillRect(0, hh, hw, height - hh, kBottomLeft);
    p.fillRect(hw, hh, width - hw, height - hh, kBottomRight);
    const int side = qMax(2, qMin(width, height) / 5);
    p.fillRect(hw - side / 2, hh - side / 2, side, side, kCentre);
    return image;
}

void save(const QImage& image, const QString& path) {
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

vek::LW::Button* findButton(vek::LW::Panel* panel, const QString& text) {
    for (vek::LW::Component* c : panel->children()) {
        if (c->type() == QLatin1String("Button") && c->text() == text)
            return static_cast<vek::LW::Button*>(c);
        if (c->isPanel()) {
            if (auto* b = findButton(static_cast<vek::LW::Panel*>(c), text)) return b;
        }
    }
    return nullptr;
}

QPoint centreInHost(const vek::LW::ContentPanel* cp, const vek::LW::Component* c) {
    QPoint p = c->rect.center();
    // Each rectangle is relative to its parent. The root panel is left out because its place is
    // the offset added below.
    for (const vek::LW::Panel* q = c->parent(); q != nullptr && q->parent() != nullptr;
         q = q->parent())
        p += q->rect.topLeft();
    return p + cp->offset;
}

void clickAt(QWidget* w, const QPoint& pos) {
    QCursor::setPos(w->mapToGlobal(pos));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    QCoreApplication::processEvents();
}

void showAt(QWidget* w, int width, int height) {
    w->resize(width, height);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
}

}  // namespace imgtest

#pragma once
// Test images for the viewer and the preview: four coloured quadrants (red top-left, green
// top-right, blue bottom-left, yellow bottom-right) around a magenta centre square, so both
// placement and orientation show in a grab.
#include "vek/plind/lwComponents/Button.h"
#include "vek/plind/lwComponents/ContentPanel.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

class QWidget;

namespace imgtest {

const QColor kTopLeft(Qt::red);
const QColor kTopRight(Qt::green);
const QColor kBottomLeft(Qt::blue);
const QColor kBottomRight(Qt::yellow);
const QColor kCentre(Qt::magenta);

QImage quadrants(int width, int height);
// Saves the image in the format of the path's suffix; fails the calling test otherwise.
void save(const QImage& image, const QString& path);

// The button with that text in the tree, or null.
vek::LW::Button* findButton(vek::LW::Panel* panel, const QString& text);
// The centre of a component in its host's coordinates.
QPoint centreInHost(const vek::LW::ContentPanel* cp, const vek::LW::Component* c);
// A real click (press and release) on the widget at that place, the cursor moved there.
void clickAt(QWidget* w, const QPoint& pos);
void showAt(QWidget* w, int width, int height);

}  // namespace imgtest

#pragma once
// GUI test support: screenshots of what a user sees, written to screens/<name>.png under the
// plind test build folder, and the checks made on them.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <memory>

class QWidget;

namespace vektest {

// Application factory for the GUI suites' mains (QApplication).
std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv);

// The folder the screenshots go to (created on first use).
QString screensDir();

// Grabs the widget at its default size (its size hint, unless the test sized it) after the
// pending events are processed, writes screens/<name>.png and returns the image.
QImage grabScreen(QWidget* widget, const QString& name);

// True when every pixel has the same colour.
bool isBlank(const QImage& image);

// Number of distinct colours, counting at most limit.
int colourCount(const QImage& image, int limit = 1000);

// True when the pixel at (x, y) is within tolerance (per channel) of the colour.
bool colourNear(const QImage& image, int x, int y, const QColor& colour, int tolerance = 8);

}  // namespace vektest

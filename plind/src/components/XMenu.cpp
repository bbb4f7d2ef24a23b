#include "vek/plind/XMenu.h"

namespace vek {

XMenu::XMenu() = default;

XMenu::XMenu(QWidget* parent) : QMenu(parent) {}

XMenu::XMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

XMenu::~XMenu() = default;

XMenuBar::XMenuBar(QWidget* parent) : QMenuBar(parent) {}

XMenuBar::~XMenuBar() = default;

}  // namespace vek

/*
 * Constructs the QTableView base without a parent and adds nothing more.
 */
#include "vek/plind/XTableView.h"

namespace vek {

XTableView::XTableView() : QTableView(nullptr) {}

XTableView::~XTableView() = default;

}  // namespace vek

/*
 * Supplies the shared base behaviour of file previews, with neutral defaults where a preview has
 * nothing of its own: opening succeeds, node calls do nothing, and memory files are refused.
 * Matching by extension relies on the fileExtensions set. A static counter, shared by all
 * previews, tracks how many are open.
 */
#include "vek/plind/Preview.h"
#include "vek/plind/CannotRead.h"
#include "vek/Logger.h"
#include "vek/UndecodableNames.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QLabel>
#include <QWidget>

namespace vek {

std::atomic<int> Preview::atomicOpenCounter{0};

Preview::Preview() = default;

Preview::~Preview() {
    if (debug.load()) logDebugF("Preview::~Preview");
}

bool Preview::open_file(const QFileInfo&) { return true; }

QString Preview::name() { return QStringLiteral("Preview"); }

// An empty result means that no read problem was found, so callers test for that before showing
// anything.
QString Preview::unreadable_message(const QString& path) {
    const QString problem = readProblem(path);
    return problem.isEmpty() ? QString() : xtCannotRead(problem, path);
}

QLabel* Preview::create_message_label(const QString& objectName) {
    // Created without a parent and hidden; the caller has to place it in a layout or delete it.
    auto* label = new QLabel();
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // A file name is no markup.
    label->setTextFormat(Qt::PlainText);
    label->setMargin(8);
    label->hide();
    return label;
}

void Preview::show_message(QLabel* label, const QString& text) {
    if (label == nullptr) return;
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void Preview::set_debug(bool on) {
    debug.store(on);
    if (on) logDebugF("$::set_debug, $", type(), on ? "true" : "false");
}

void Preview::from_node(XNode*) {}

void Preview::to_node() {}

QSize Preview::current_size() {
    QWidget* w = widget_preview();
    // Before a widget exists the size is reported as zero by zero.
    return w != nullptr ? w->size() : QSize(0, 0);
}

QFont Preview::get_font() { return XTools::getMonoFont(14); }

void Preview::set_background_color(QColor) {
    logDebugF("Preview::set_background_color, overwrite me!");
}

bool Preview::can_handle_file(const QFileInfo& file) {
    // The part after the last dot; QFileInfo::suffix() gives exactly that.
    return fileExtensions.count(file.suffix().toLower()) != 0;
}

bool Preview::set_mem_file(const XMemFile&) {
    logDebugF("Preview::set_mem_file - overwrite me or don't call me !");
    return false;
}

bool Preview::is_visible() const {
    // widget_preview() is not const, so the cast is needed to ask from a const method.
    QWidget* w = const_cast<Preview*>(this)->widget_preview();
    return w != nullptr && w->isVisible();
}

bool Preview::is_file(const QFileInfo& f) const {
    return const_cast<Preview*>(this)->file_info() == f;
}

QString Preview::file_extentions_as_string() {
    QString s;
    for (const QString& e : fileExtensions) s += e + QLatin1Char(',');
    return s;
}

void Preview::count_open() { atomicOpenCounter.fetch_add(1); }

void Preview::count_close() {
    int n = atomicOpenCounter.load();
    // Lowers the counter without ever taking it below zero. When another thread changes it in
    // between, the failed exchange reloads n and the test runs again, so a close at 0 leaves 0.
    while (n > 0 && !atomicOpenCounter.compare_exchange_weak(n, n - 1)) {
    }
}

}  // namespace vek

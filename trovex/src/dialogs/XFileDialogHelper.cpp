#include "dialogs/XFileDialogHelper.h"

namespace trovex {

XFileDialogHelper::XFileDialogHelper() : QFileDialog(nullptr, QString(), QString(), QString()) {
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { listenerCurrentChanged.fire(path); });
}

XFileDialogHelper::~XFileDialogHelper() = default;

void XFileDialogHelper::done(int result) {
    QFileDialog::done(result);
    listenerDone.fire(result);
}

}  // namespace trovex

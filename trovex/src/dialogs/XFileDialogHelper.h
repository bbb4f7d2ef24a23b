#pragma once
// The toolkit's file dialog, embedded as the left half of the dialog with previews: it reports
// the entry the user points at and how it ended through listener lists.
#include "vek/XEventListener.h"

#include <QFileDialog>
#include <QString>

#include <functional>

namespace trovex {

class XFileDialogHelper : public QFileDialog {
public:
    XFileDialogHelper();
    ~XFileDialogHelper() override;

    // The file dialog's own end, then listenerDone with the result.
    void done(int result) override;

    // The width at which the list gets as much room as the side bar of places beside it (each
    // show widens the side bar to its widest entry); the current width when it has that.
    int widthWanted() const;

    // The path the file dialog reports as current.
    vek::XEventListener<std::function<void(const QString&)>> listenerCurrentChanged;
    vek::XEventListener<std::function<void(int)>> listenerDone;
};

}  // namespace trovex

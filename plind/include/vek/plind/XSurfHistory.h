#pragma once
// The pages a help window visited: entered in order, with back, forward and home moves.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"

#include <QString>
#include <QVector>

namespace vek {

class VEK_PLIND_EXPORT XSurfHistory {
public:
    static XAtomic<bool> atomicFlagDebug;

    // Appended at the end (also a page already present) and made current; pages ahead of the
    // current one stay where they are.
    void addSurfLink(const QString& link);
    // The previous entry, or an empty text at the first.
    QString moveBack();
    // The next entry, or an empty text at the last.
    QString moveForward();
    // Cuts the history down to the home page (the first entry when home is empty); an empty
    // history stays empty and gives an empty text.
    QString moveHome(const QString& home);
    // Debug lines: the size and index, then every entry, the current one marked "-> ".
    void show(unsigned int indent) const;

    const QVector<QString>& getStack() const { return stack; }
    int getIndexHist() const { return indexHist; }

private:
    QVector<QString> stack;
    int indexHist = 0;
};

}  // namespace vek

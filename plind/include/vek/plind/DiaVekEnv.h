#pragma once
// The environment dialog: the run's program path and command and every environment variable
// of the process as a table, the well-known ones in bold.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"

#include <QMap>
#include <QString>

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT DiaVekEnv : public XDialog {
public:
    explicit DiaVekEnv(QWidget* parent);
    ~DiaVekEnv() override;

    QString vekType() const override { return QStringLiteral("DiaVekEnv"); }

    // Modal over the parent, or without parent for null.
    static void show(QWidget* parent);
    // The table page, names in ascending order; names and values HTML-escaped.
    static QString environmentPage(const QMap<QString, QString>& variables);
};

}  // namespace vek

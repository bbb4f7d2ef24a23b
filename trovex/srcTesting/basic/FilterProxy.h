#pragma once
// "filterProxy": a sample mail list shown twice with plain toolkit views, unchanged and
// through a proxy that filters by an expression on subject or sender and by a date range,
// and sorts senders by their address.
#include <QDate>
#include <QSortFilterProxyModel>
#include <QWidget>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTreeView;

namespace testTrovex {
namespace fi_proxy {

class MySortFilterProxyModel : public QSortFilterProxyModel {
public:
    explicit MySortFilterProxyModel(QObject* parent = nullptr);

    QDate filterMinimumDate() const { return minDate; }
    QDate filterMaximumDate() const { return maxDate; }
    // Each re-filters; an invalid date is no bound.
    void setFilterMinimumDate(const QDate& date);
    void setFilterMaximumDate(const QDate& date);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QDate minDate;
    QDate maxDate;
};

class Window : public QWidget {
    Q_OBJECT
public:
    Window();

    // The model becomes the proxy's source and the upper view's model.
    void setSourceModel(QAbstractItemModel* model);

    MySortFilterProxyModel* proxyModel = nullptr;
    QTreeView* sourceView = nullptr;
    QTreeView* proxyView = nullptr;
    QGroupBox* sourceGroupBox = nullptr;
    QGroupBox* proxyGroupBox = nullptr;
    QLabel* labelPattern = nullptr;
    QLineEdit* editPattern = nullptr;
    QComboBox* comboSyntax = nullptr;
    QCheckBox* checkCase = nullptr;
    QLabel* labelFrom = nullptr;
    QDateEdit* dateFrom = nullptr;
    QLabel* labelTo = nullptr;
    QDateEdit* dateTo = nullptr;

    // The regular expression a pattern stands for in a syntax (0 regular expression,
    // 1 wildcard, 2 fixed string); each matches anywhere in a text.
    static QString patternFor(const QString& text, int syntax);

private slots:
    void textFilterChanged();
    void dateFilterChanged();
};

// Three columns "Subject", "Sender", "Date" and the ten sample mails, parent the owner.
QStandardItemModel* buildSampleMailModel(QObject* parent);
// Inserts one row at the top.
void addSampleRow(QAbstractItemModel* model, const QString& subject, const QString& sender,
                  const QDateTime& date);

}  // namespace fi_proxy
}  // namespace testTrovex

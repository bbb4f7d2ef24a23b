/*
 * Filters and sorts a mail list through a proxy model and shows it beside the unchanged source.
 * Edits in the window's fields reach two slots, which turn them into a regular expression or a
 * pair of dates and pass them to the proxy; each of these setters makes it filter again. The proxy
 * then asks filterAcceptsRow about the source rows and lessThan about their order. Both views
 * share one source model, whose columns have to stay in the order subject, sender, date, because
 * the proxy addresses them by number.
 */
#include "FilterProxy.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace testTrovex {
namespace fi_proxy {

// ---- the proxy ------------------------------------------------------------------------------

MySortFilterProxyModel::MySortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void MySortFilterProxyModel::setFilterMinimumDate(const QDate& date) {
    minDate = date;
    // Changing the date alone would leave the view as it was; this makes the proxy ask
    // filterAcceptsRow again.
    invalidateFilter();
}

void MySortFilterProxyModel::setFilterMaximumDate(const QDate& date) {
    maxDate = date;
    invalidateFilter();
}

bool MySortFilterProxyModel::filterAcceptsRow(int sourceRow,
                                              const QModelIndex& sourceParent) const {
    const QAbstractItemModel* source = sourceModel();
    // The row number counts in the source model, so the indexes have to come from there and not
    // from the proxy.
    const QModelIndex subject = source->index(sourceRow, 0, sourceParent);
    const QModelIndex sender = source->index(sourceRow, 1, sourceParent);
    const QModelIndex date = source->index(sourceRow, 2, sourceParent);
    const QRegularExpression& expression = filterRegularExpression();
    // A pattern still being typed ("(") matches nothing until it is whole.
    if (!expression.isValid()) return false;
    // A hit in either column is enough. The preset "Accounts|Anna" keeps five of the ten sample
    // mails: three with "Accounts" in the subject and two sent by Anna.
    const bool text = source->data(subject).toString().contains(expression) ||
                      source->data(sender).toString().contains(expression);
    const QDate day = source->data(date).toDate();
    // Both bounds are exclusive: with a minimum of 2006-12-31, mails of that day are dropped and
    // those of 2007-01-02 stay. A row without a date yields an invalid QDate, which sorts before
    // every valid one, so a minimum drops it.
    const bool inRange =
        (!minDate.isValid() || day > minDate) && (!maxDate.isValid() || day < maxDate);
    return text && inRange;
}

bool MySortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant leftData = sourceModel()->data(left);
    const QVariant rightData = sourceModel()->data(right);
    // Dates compare with their time of day, although the filter looks only at the day: 14:18 on
    // 2007-01-03 comes before 14:26. As text they would sort by their spelling.
    if (leftData.userType() == QMetaType::QDateTime)
        return leftData.toDateTime() < rightData.toDateTime();
    // Senders sort by their address, not by the name in front of it.
    static const QRegularExpression address(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"));
    auto text = [](const QModelIndex& index, const QVariant& data) {
        QString s = data.toString();
        if (index.column() == 1) {
            const QRegularExpressionMatch match = address.match(s);
            if (match.hasMatch()) s = match.captured(1);
        }
        return s;
    };
    return QString::localeAwareCompare(text(left, leftData), text(right, rightData)) < 0;
}

// ---- the window -----------------------------------------------------------------------------

Window::Window() {
    // The window is the parent and deletes the proxy. The widgets below start without a parent and
    // get one when their layout is set on a group box or on the window.
    proxyModel = new MySortFilterProxyModel(this);
    proxyModel->setDynamicSortFilter(true);

    sourceView = new QTreeView();
    sourceView->setRootIsDecorated(false);
    sourceView->setAlternatingRowColors(true);
    sourceGroupBox = new QGroupBox(tr("Original Model"));
    auto* sourceLayout = new QHBoxLayout();
    sourceLayout->addWidget(sourceView);
    sourceGroupBox->setLayout(sourceLayout);

    editPattern = new QLineEdit();
    editPattern->setText(QStringLiteral("Accounts|Anna"));
    labelPattern = new QLabel(tr("&Filter pattern:"));
    labelPattern->setBuddy(editPattern);
    comboSyntax = new QComboBox();
    // The attached numbers are the syntax codes patternFor expects. They are read back as item
    // data, not as the index, so the entries can be reordered as long as each keeps its number.
    comboSyntax->addItem(tr("Regular expression"), 0);
    comboSyntax->addItem(tr("Wildcard"), 1);
    comboSyntax->addItem(tr("Fixed string"), 2);
    checkCase = new QCheckBox(tr("Case sensitive filter"));
    checkCase->setChecked(true);
    dateFrom = new QDateEdit();
    dateFrom->setDate(QDate(1970, 1, 1));
    labelFrom = new QLabel(tr("F&rom:"));
    labelFrom->setBuddy(dateFrom);
    dateTo = new QDateEdit();
    dateTo->setDate(QDate(2099, 12, 31));
    labelTo = new QLabel(tr("&To:"));
    labelTo->setBuddy(dateTo);

    // Connected after the presets, so filling the fields triggers no slot while other widgets are
    // still missing. Signatures given as text are matched only at run time: a renamed slot still
    // compiles, but its connection fails with a warning.
    connect(editPattern, SIGNAL(textChanged(const QString&)), this, SLOT(textFilterChanged()));
    connect(comboSyntax, SIGNAL(currentIndexChanged(int)), this, SLOT(textFilterChanged()));
    connect(checkCase, SIGNAL(toggled(bool)), this, SLOT(textFilterChanged()));
    connect(dateFrom, SIGNAL(dateChanged(const QDate&)), this, SLOT(dateFilterChanged()));
    connect(dateTo, SIGNAL(dateChanged(const QDate&)), this, SLOT(dateFilterChanged()));
    // The proxy starts from the preset fields, as if they had just been typed.
    textFilterChanged();
    dateFilterChanged();

    proxyView = new QTreeView();
    proxyView->setRootIsDecorated(false);
    proxyView->setAlternatingRowColors(true);
    proxyView->setModel(proxyModel);
    proxyView->setSortingEnabled(true);
    // Column 1 is the sender, which lessThan orders by address.
    proxyView->sortByColumn(1, Qt::AscendingOrder);

    proxyGroupBox = new QGroupBox(tr("Sorted/Filtered Model"));
    auto* grid = new QGridLayout();
    // The last two numbers are the row and column spans; the view covers all three columns that
    // the fields below it share.
    grid->addWidget(proxyView, 0, 0, 1, 3);
    grid->addWidget(labelPattern, 1, 0);
    grid->addWidget(editPattern, 1, 1);
    grid->addWidget(comboSyntax, 1, 2);
    grid->addWidget(checkCase, 2, 0, 1, 3);
    grid->addWidget(labelFrom, 3, 0);
    grid->addWidget(dateFrom, 3, 1, 1, 2);
    grid->addWidget(labelTo, 4, 0);
    grid->addWidget(dateTo, 4, 1, 1, 2);
    proxyGroupBox->setLayout(grid);

    auto* layout = new QVBoxLayout();
    layout->addWidget(sourceGroupBox);
    layout->addWidget(proxyGroupBox);
    setLayout(layout);
    setWindowTitle(tr("Custom Sort/Filter Model"));
    resize(500, 450);
}

// Neither the proxy nor the view takes ownership, so the caller has to keep the model alive while
// the window uses it.
void Window::setSourceModel(QAbstractItemModel* model) {
    proxyModel->setSourceModel(model);
    sourceView->setModel(model);
}

QString Window::patternFor(const QString& text, int syntax) {
    // Escaping makes each special character literal: "a.b" becomes "a\.b" and no longer matches
    // "axb".
    if (syntax == 2) return QRegularExpression::escape(text);
    if (syntax != 1) return text;
    // Wildcards: "*" any text, "?" one character, "[...]" one of a set; all else literal.
    QString out;
    // Translates one character at a time, with a bracket set as a single step: "*.t?t" becomes
    // ".*\.t.t".
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('*')) {
            out += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('.');
        } else if (c == QLatin1Char('[') && text.indexOf(QLatin1Char(']'), i + 2) > i) {
            // "[]...]" keeps a leading "]" inside the set; "[!" negates as "[^".
            const int close = text.indexOf(QLatin1Char(']'), i + 2);
            // For "[!a-c]x" the closing bracket is at 5 and the set is "!a-c", which turns into
            // "^a-c"; the result is "[^a-c]x".
            QString set = text.mid(i + 1, close - i - 1);
            if (set.startsWith(QLatin1Char('!'))) set[0] = QLatin1Char('^');
            // A backslash starts an escape inside a regular expression set, so it is doubled to
            // remain an ordinary character.
            set.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            out += QLatin1Char('[') + set + QLatin1Char(']');
            // Moves to the closing bracket; the loop's increment then steps past it.
            i = close;
        } else {
            // A "[" with no closing bracket also ends up here and becomes a literal "\[".
            out += QRegularExpression::escape(QString(c));
        }
    }
    return out;
}

void Window::textFilterChanged() {
    const int syntax = comboSyntax->currentData().toInt();
    const QRegularExpression::PatternOptions options =
        checkCase->isChecked() ? QRegularExpression::NoPatternOption
                               : QRegularExpression::CaseInsensitiveOption;
    // The setter filters again by itself. A pattern that does not compile is passed on too, and
    // filterAcceptsRow then rejects every row.
    proxyModel->setFilterRegularExpression(
        QRegularExpression(patternFor(editPattern->text(), syntax), options));
}

void Window::dateFilterChanged() {
    // Each setter runs its own filter pass, so one changed date filters twice.
    proxyModel->setFilterMinimumDate(dateFrom->date());
    proxyModel->setFilterMaximumDate(dateTo->date());
}

// ---- the sample ----------------------------------------------------------------------------

void addSampleRow(QAbstractItemModel* model, const QString& subject, const QString& sender,
                  const QDateTime& date) {
    // The row has to exist before setData can address it. Because it goes in at the top, row 0 is
    // always the new one and the mail added last is listed first.
    model->insertRow(0);
    model->setData(model->index(0, 0), subject);
    model->setData(model->index(0, 1), sender);
    // Stored as a QDateTime, the type lessThan checks for; the filter takes the day from it.
    model->setData(model->index(0, 2), date);
}

QStandardItemModel* buildSampleMailModel(QObject* parent) {
    // The three columns are created up front, since a header can only be set on a column that
    // exists.
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHeaderData(0, Qt::Horizontal, QObject::tr("Subject"));
    model->setHeaderData(1, Qt::Horizontal, QObject::tr("Sender"));
    model->setHeaderData(2, Qt::Horizontal, QObject::tr("Date"));
    const QString anna = QStringLiteral("Anna Berg <anna.berg@example.org>");
    const QString carl = QStringLiteral("Carl Diaz <carl.diaz@example.net>");
    const QString dora = QStringLiteral("Dora Eck <dora@eck.example.com>");
    // The arguments are year, month, day, hour and minute in local time: at(2006, 12, 31, 17, 3)
    // is 17:03 on 31 December 2006.
    auto at = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
    };
    addSampleRow(model, QStringLiteral("Happy New Year!"), anna, at(2006, 12, 31, 17, 3));
    addSampleRow(model, QStringLiteral("Radically new concept"), anna, at(2006, 12, 22, 9, 44));
    addSampleRow(model, QStringLiteral("Accounts"), QStringLiteral("ledger@office.example.com"),
                 at(2006, 12, 31, 12, 50));
    addSampleRow(model, QStringLiteral("Expenses"), carl, at(2006, 12, 25, 11, 39));
    addSampleRow(model, QStringLiteral("Re: Expenses"), dora, at(2007, 1, 2, 16, 5));
    addSampleRow(model, QStringLiteral("Re: Accounts"), carl, at(2007, 1, 3, 14, 18));
    addSampleRow(model, QStringLiteral("Re: Accounts"), dora, at(2007, 1, 3, 14, 26));
    addSampleRow(model, QStringLiteral("Sports"),
                 QStringLiteral("Emil Frey <emil.frey@example.org>"), at(2007, 1, 5, 11, 33));
    addSampleRow(model, QStringLiteral("AW: Sports"),
                 QStringLiteral("Fiona Gale <fiona@gale.example.net>"), at(2007, 1, 5, 12, 0));
    addSampleRow(model, QStringLiteral("RE: Sports"),
                 QStringLiteral("Gus Hall <gus.hall@example.com>"), at(2007, 1, 5, 12, 1));
    return model;
}

// ---- the context ----------------------------------------------------------------------------

namespace {

// Plain toolkit views: the framework's kernel is not used, the toolkit's loop runs directly.
int filterProxy(vek::KernelGUI& /*kernel*/) {
    // A QApplication has to exist before this line, as for any widget. The window lives on the
    // stack until the loop returns and deletes the model, its child, along with itself.
    Window window;
    window.setSourceModel(buildSampleMailModel(&window));
    window.show();
    return QApplication::exec();
}

vek::TestGuiContextAdder registerFilterProxy(&filterProxy, QStringLiteral("filterProxy"),
                                             QString());

}  // namespace

}  // namespace fi_proxy
}  // namespace testTrovex

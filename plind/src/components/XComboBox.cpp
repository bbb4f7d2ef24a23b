#include "vek/plind/XComboBox.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace vek {

XComboBox::XComboBox() : QComboBox() {
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { listenerActivatedIndex.fire(index); });
    connect(this, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!text.isEmpty()) listenerActivated.fire(text);
    });
    connect(this, &QComboBox::textHighlighted, this,
            [this](const QString& text) { listenerHighlighted.fire(text); });
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this,
            [this](int index) { listenerHighlightedIndex.fire(index); });
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        listenerCurrentIndex.fire(index);
        listenerCurrentIndexText.fire(itemText(index));
    });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) listenerCurrentText.fire(text);
    });
    connect(this, &QComboBox::editTextChanged, this,
            [this](const QString& text) { listenerEditText.fire(text); });
}

XComboBox::~XComboBox() = default;

XComboBox* XComboBox::add(const QString& text, const QVariant& value, const QString& toolTip) {
    if (text == QLatin1String("-")) {
        insertSeparator(count());
        return this;
    }
    addItem(text, value);
    if (!toolTip.isEmpty()) setItemData(count() - 1, toolTip, Qt::ToolTipRole);
    return this;
}

XComboBox* XComboBox::add(const ComboBoxData& item) {
    return add(item.text, QVariant(item.data), item.toolTip);
}

XComboBox* XComboBox::set_data(const std::vector<ComboBoxData>& items, bool append) {
    if (!append) clear();
    for (const ComboBoxData& item : items) add(item);
    return this;
}

XComboBox* XComboBox::set_data(const std::vector<QString>& texts, bool append) {
    if (!append) clear();
    for (const QString& text : texts) addItem(text);
    return this;
}

XComboBox* XComboBox::add_to_history(const QString& text, Qt::MatchFlags flags) {
    if (findText(text, flags) >= 0) return this;
    if (XTools::isDebug()) logDebugF("XComboBox::add_to_history, add:$", text);
    addItem(text);
    return this;
}

QString XComboBox::item_at(int index) const {
    const QAbstractItemModel* m = model();
    if (m == nullptr) nullPointerHandling("XComboBox", 350, QStringLiteral("m == NULL"));
    if (index < 0 || index >= count()) {
        logErrorF("XComboBox::item_at, index:$ out of range 0-$", index, count() - 1);
        return QString();
    }
    return itemText(index);
}

int XComboBox::item_index(const QString& text) const {
    const QAbstractItemModel* m = model();
    if (m == nullptr) nullPointerHandling("XComboBox", 350, QStringLiteral("m == NULL"));
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text) return i;
    return -1;
}

std::vector<QString> XComboBox::items() const {
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) texts.push_back(itemText(i));
    return texts;
}

bool XComboBox::item_index_select(int index, bool fire) {
    if (index < 0 || index >= count()) {
        if (XTools::isDebug())
            logDebugF("XComboBox::item_index_select, index:$, but $ items", index, count());
        return false;
    }
    const bool before = fire ? signalsBlocked() : blockSignals(true);
    QComboBox::setCurrentIndex(index);
    if (!fire) blockSignals(before);
    return true;
}

int XComboBox::item_select(const QString& text, bool fire) {
    const int index = item_index(text);
    return item_index_select(index, fire) ? index : -1;
}

bool XComboBox::item_remove(const QString& text) {
    const int index = item_index(text);
    if (index < 0) {
        logDebugF("XComboBox::item_remove, '$' not found", text);
        return false;
    }
    removeItem(index);
    return true;
}

XComboBox* XComboBox::setCurrentIndex(int index, bool fire) {
    if (index < 0 || index >= count()) {
        if (XTools::isDebug())
            logDebugF("XComboBox::setCurrentIndex, index:$, but $ items", index, count());
        return this;
    }
    const bool before = fire ? signalsBlocked() : blockSignals(true);
    QComboBox::setCurrentIndex(index);
    if (!fire) blockSignals(before);
    return this;
}

namespace {

// The field keeps what the user typed. The toolkit's completer would fill in the rest of an
// older item (selected, so Return takes it) and, matching without case, swap the text for an
// item that differs only in case when the field is left; the items stay in the list.
void keepTypedText(QComboBox* combo) {
    if (combo->lineEdit() != nullptr) combo->setCompleter(nullptr);
}

}  // namespace

void XComboBox::setEditable(bool editable) {
    QComboBox::setEditable(editable);
    QObject::disconnect(returnConnection);
    QLineEdit* edit = lineEdit();
    if (edit == nullptr) return;
    keepTypedText(this);
    returnConnection = connect(edit, &QLineEdit::returnPressed, this, [this, edit]() {
        listenerReturnText.fire(edit->QLineEdit::text());
        listenerReturn.fire();
    });
}

XComboBox* XComboBox::set_XLineEdit(bool on) {
    if (!on) {
        setEditable(false);
        xLineEdit = nullptr;  // the toolkit deleted it with the edit mode
        return this;
    }
    if (xLineEdit != nullptr) return this;
    QObject::disconnect(returnConnection);
    QComboBox::setEditable(true);
    xLineEdit = new XLineEdit(QString(), QString());
    setLineEdit(xLineEdit);
    keepTypedText(this);
    xLineEdit->listenerReturnPressed += [this](const QString& text) {
        listenerReturnText.fire(text);
        listenerReturn.fire();
    };
    xLineEdit->listenerKeyPress += [this](const XVekKeyEvent& e) {
        if (e.isKeyUp() || e.isKeyDown()) {
            logDebugF("XComboBox::set_XLineEdit, key arrow up/down");
            showPopup();
        }
    };
    return this;
}

void XComboBox::showPopup() {
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (popup == window() || !popup->isVisible()) return;
    // What the popup needs beside its rows: frame, padding, a scroll bar.
    const int chrome = popup->width() - list->viewport()->width();
    const int wanted = list->sizeHintForColumn(0) + chrome;
    if (popup->width() >= wanted) return;
    QRect area = popup->geometry();
    area.setWidth(wanted);
    // Kept on the screen: the list grows to the left where the right edge has no room.
    if (const QScreen* screen = popup->screen()) {
        const QRect room = screen->availableGeometry();
        if (area.right() > room.right())
            area.moveRight(std::max(room.right(), room.left() + area.width() - 1));
    }
    popup->setGeometry(area);
}

XComboBox* XComboBox::appendContextMenu(std::function<void(XComboBox*)> fn) {
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, fn](const QPoint&) {
        if (fn) fn(this);
    });
    return this;
}

XComboBox* XComboBox::set_args(XGrowable growable, bool editable,
                               const std::vector<QString>& items) {
    if (growable == GROWABLE) setGrowablePolicy(this);
    if (editable) setEditable(true);
    if (!items.empty()) set_data(items, false);
    return this;
}

}  // namespace vek

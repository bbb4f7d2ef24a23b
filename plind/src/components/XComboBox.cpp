#include "vek/plind/XComboBox.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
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

// The key of a key press, or of the toolkit's question whether a hot key may take it, while
// the list shows; null for any other event.
QKeyEvent* keyOnShownList(QObject* list, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return nullptr;
    if (!static_cast<QWidget*>(list)->isVisible()) return nullptr;
    return static_cast<QKeyEvent*>(event);
}

// The open list of suggestions and the window's hot keys: the toolkit tries the window's hot
// keys before the list, so Escape would run the window's Escape and leave the list open, and
// Return would run the window's Return with the list left open over what follows. Escape only
// closes the list; Return on an entry the cursor keys walked to takes it and closes the list;
// Return with none closes it and acts as Return without it, on the typed text.
class SuggestionKeys : public QObject {
public:
    explicit SuggestionKeys(QCompleter* owner) : QObject(owner) {
        owner->popup()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QKeyEvent* key = keyOnShownList(watched, event);
        if (key == nullptr) return false;
        const bool press = event->type() == QEvent::KeyPress;
        auto* list = static_cast<QWidget*>(watched);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // An entry the cursor keys walked to is in the field already: Return only takes it,
        // neither the window's Return nor the field's runs.
        const auto* view = qobject_cast<QAbstractItemView*>(list);
        if (enter && view != nullptr && view->currentIndex().isValid()) {
            key->accept();
            if (press) {
                list->hide();
                // As a click takes it: the field's text and the box's entry.
                auto* completer = static_cast<QCompleter*>(parent());
                const QModelIndex picked = view->currentIndex();
                emit completer->activated(picked.data(completer->completionRole()).toString());
                emit completer->activated(picked);
            }
            return true;
        }
        if (press) return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            key->accept();  // no hot key: the list takes the key and closes
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: list->hide(); return false;
        default: return false;
        }
    }
};

// The box's own list and the window's hot keys: the toolkit closes the list on the Return it
// hands the hot keys first, and the window's Return then runs as if no list had been open.
// While the list shows, Return, Enter and Escape are the list's: Return takes the entry it
// stands on as a click does, Escape closes the list, and nothing more happens.
class DropDownKeys : public QObject {
public:
    DropDownKeys(QComboBox* owner, QAbstractItemView* list) : QObject(list), combo(owner) {
        setObjectName(name());
        list->installEventFilter(this);
    }
    // The list's child of that name: its keys are kept already.
    static QString name() { return QStringLiteral("vek.dropDownKeys"); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QKeyEvent* key = keyOnShownList(watched, event);
        if (key == nullptr) return false;
        const bool press = event->type() == QEvent::KeyPress;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter && key->key() != Qt::Key_Escape) return false;
        key->accept();  // no hot key: the press follows, to the list
        if (!press) return true;
        const QModelIndex picked = static_cast<QAbstractItemView*>(watched)->currentIndex();
        if (enter && !(picked.isValid() && (picked.flags() & Qt::ItemIsEnabled))) return true;
        combo->hidePopup();
        if (!enter) return true;
        combo->setCurrentIndex(picked.row());
        emit combo->activated(picked.row());
        emit combo->textActivated(combo->itemText(picked.row()));
        return true;
    }

private:
    QComboBox* combo;
};

}  // namespace

// The field keeps what the user typed. The toolkit's default completer fills in the rest of an
// older item (selected, so Return takes it) and, matching without case, swaps the text for an
// item that differs only in case when the field is left. The suggestions only list the items
// that start with the typed text, with case, under the field.
void XComboBox::applyCompletion() {
    if (lineEdit() == nullptr) return;
    if (!suggesting) {
        setCompleter(nullptr);
        return;
    }
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionColumn(modelColumn());
    new SuggestionKeys(completer);
    setCompleter(completer);
    delete suggestions;
    suggestions = completer;
}

XComboBox* XComboBox::set_suggestions(bool on) {
    suggesting = on;
    if (!on) {
        delete suggestions;
        suggestions = nullptr;
    }
    applyCompletion();
    return this;
}

void XComboBox::setEditable(bool editable) {
    QComboBox::setEditable(editable);
    QObject::disconnect(returnConnection);
    QLineEdit* edit = lineEdit();
    if (edit == nullptr) return;
    applyCompletion();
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
    applyCompletion();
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
    QAbstractItemView* list = view();
    if (list->findChild<QObject*>(DropDownKeys::name(), Qt::FindDirectChildrenOnly) == nullptr)
        new DropDownKeys(this, list);
    QComboBox::showPopup();
    QWidget* popup = list->window();
    if (popup == window() || !popup->isVisible()) return;
    // What the popup needs beside its rows: frame, padding, a scroll bar.
    const int chrome = popup->width() - list->viewport()->width();
    const int wanted = list->sizeHintForColumn(0) + chrome;
    if (popup->width() >= wanted) return;
    QRect area = popup->geometry();
    area.setWidth(wanted);
    // Kept on the screen: the list grows to the left where the right edge has no room, and is
    // never wider than the screen (a very long row is cut there).
    if (const QScreen* screen = popup->screen()) {
        const QRect room = screen->availableGeometry();
        area.setWidth(std::min(area.width(), room.width()));
        if (area.right() > room.right()) area.moveRight(room.right());
        if (area.left() < room.left()) area.moveLeft(room.left());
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

/*
 * A list of items that reports clicks, row changes and item changes to listener lists and
 * underlines the current row. Qt's signals arrive in lambdas set up by the constructor, which fire
 * the matching lists, mostly once with the item and once with its text. Strings may be queued from
 * other threads: they wait under a lock until one job in the GUI thread adds them all. Two atomic
 * flags hold back mouse and key events from the base class.
 */
#include "vek/plind/XListBox.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QFont>
#include <QIcon>
#include <QMutexLocker>
#include <QPointer>

namespace vek {

namespace {

// Qt's number for the check state, as written to the log: 0 unchecked, 1 partially checked, 2
// checked.
int stateNumber(const QListWidgetItem* item) { return static_cast<int>(item->checkState()); }

}  // namespace

XListBox::XListBox() : XEventPropagation<XListBox>(this) {
    // Builds the handler shared by the four item signals. It keeps references to the two lists and
    // the bare pointer to the log text, so pass only members of this object and string literals,
    // which outlast the connection.
    auto itemSignal = [](const char* text, auto& itemList, auto& textList) {
        return [text, &itemList, &textList](QListWidgetItem* item) {
            if (item == nullptr) return;
            if (XTools::isDebug()) logTestF(text, item->text(), stateNumber(item));
            itemList.fire(item);
            textList.fire(item->text());
        };
    };
    connect(this, &QListWidget::itemDoubleClicked, this,
            itemSignal("XListBox::XListBox, itemDoubleClicked: '$' state:$",
                       listenerItemDoubleClicked, listenerItemDoubleClickedText));
    connect(this, &QListWidget::itemClicked, this,
            itemSignal("XListBox::XListBox, itemClicked: '$' state:$", listenerItemClicked,
                       listenerItemClickedText));
    connect(this, &QListWidget::itemPressed, this,
            itemSignal("XListBox::XListBox, itemPressed: '$' state:$", listenerItemPressed,
                       listenerItemPressedText));
    connect(this, &QListWidget::itemEntered, this,
            itemSignal("XListBox::XListBox, itemEntered: '$' state:$", listenerItemEntered,
                       listenerItemEnteredText));
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (XTools::isDebug()) logTestF("XListBox::XListBox, currentRowChanged:$", row);
        listenerCurrentRow.fire(row);
        // The row is -1 when no item is current, for example after the list is emptied. Listeners
        // have been told by then, but there is nothing to underline.
        if (row < 0 || row >= count()) return;
        // The font changes are the list's own bookkeeping, not a change of an item's data.
        const bool wasOwn = _ownFontChange;
        // setFont() emits itemChanged before it returns, and the handler below skips it while this
        // flag is set. Without it each move to another row would reach listenerItemChanged as if
        // an item had been edited.
        _ownFontChange = true;
        // Looks through the whole list because the signal names only the new row, not the one that
        // still carries the underline.
        for (int i = 0; i < count(); ++i) {
            QListWidgetItem* it = item(i);
            if (it == nullptr || !it->font().underline()) continue;
            QFont font = it->font();
            font.setUnderline(false);
            it->setFont(font);
        }
        QListWidgetItem* current = item(row);
        if (current != nullptr) {
            QFont font = current->font();
            font.setUnderline(true);
            current->setFont(font);
        }
        // Puts back the earlier value instead of false, so a row change nested in another does not
        // end the outer one's cover too early.
        _ownFontChange = wasOwn;
    });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item == nullptr || _ownFontChange) return;
        if (XTools::isDebug() && listenerItemChanged.isEnabled()) {
            logTestF("XListBox::XListBox, itemChanged: '$' state:$", item->text(),
                     stateNumber(item));
        }
        listenerItemChanged.fire(item);
    });
    // The lists that enableListeners() switches. listenerCurrentRow is not among them and goes on
    // firing.
    _switchable = {
        &listenerItemDoubleClickedText, &listenerItemClickedText, &listenerItemPressedText,
        &listenerItemEnteredText,       &listenerItemChanged,     &listenerItemClicked,
        &listenerItemDoubleClicked,     &listenerItemPressed,     &listenerItemEntered};
}

XListBox::~XListBox() = default;

QListWidgetItem* XListBox::createListItem(const QString& text, const QString& iconPath,
                                          bool checked) {
    auto* item = new QListWidgetItem(text);
    // Without Qt::ItemIsSelectable the item can be ticked but not selected.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    const QIcon icon(iconPath);
    // An icon made from a missing file is not null, but it has no sizes; the second test keeps it
    // off the item.
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) item->setIcon(icon);
    // The list owns the item from here; the pointer returned is for further changes only.
    addItem(item);
    return item;
}

void XListBox::addStringItemThreadSafe(const QString& text) {
    {
        QMutexLocker lock(&_pendingLock);
        _pending.append(text);
    }
    // The text must be queued before this exchange. If ten texts arrive before the job runs, the
    // first call finds false and posts it, and the other nine find true and leave.
    if (_jobPending.exchange(true)) return;  // the posted job takes this text too
    QPointer<XListBox> self(this);
    XTools::run_in_gui_thread(
        [self] {
            // The list may be gone by the time the job runs; the guarded pointer is null then and
            // the queued texts are dropped.
            if (self) self->insertPending();
        },
        0);
}

void XListBox::insertPending() {
    // Cleared before the texts are taken, so a text queued meanwhile posts a job of its own.
    _jobPending.store(false);
    QStringList texts;
    {
        QMutexLocker lock(&_pendingLock);
        // Swapping holds the lock only for a moment, so threads that queue texts do not wait while
        // the items are added.
        texts.swap(_pending);
    }
    // The queue can be empty here: a text added between the clearing of the flag and the swap is
    // taken by this job, and the job posted for it then finds nothing.
    if (!texts.isEmpty()) addItems(texts);
    scrollToBottom();
}

QList<QListWidgetItem*> XListBox::all_Items() {
    QList<QListWidgetItem*> items;
    for (int i = 0; i < count(); ++i) {
        if (QListWidgetItem* it = item(i)) items.append(it);
    }
    return items;
}

QList<QListWidgetItem*> XListBox::all_Items() const {
    QList<QListWidgetItem*> items;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (it == nullptr) {
            logWarningF("XListBox::all_Items, item == nullptr");
            continue;
        }
        items.append(it);
    }
    return items;
}

void XListBox::enableListeners(bool on) {
    for (AbstractXEventListener* list : _switchable) list->enable(on);
}

void XListBox::setItemsAllChecked(bool checked, bool fire) {
    if (!fire) enableListeners(false);
    for (int i = 0; i < count(); ++i) {
        // itemChanged is emitted inside setCheckState(), and only where the state really changes,
        // so all signals of a silent run have passed before the lists are switched on again.
        if (QListWidgetItem* it = item(i)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (!fire) enableListeners(true);
}

void XListBox::showInLogger(unsigned int indent) const {
    logDebugF(indent, "XListBox, $ items", count());
    for (int i = 0; i < count(); ++i) {
        const QListWidgetItem* it = item(i);
        if (it == nullptr) {
            logDebugF(indent + 4, "item[$] == nullptr", i);
        } else {
            logDebugF(indent + 4, "item[$]: '$', state:$", i, it->text(), stateNumber(it));
        }
    }
}

bool XListBox::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QListWidget::event(event);
}

void XListBox::mousePressEvent(QMouseEvent* event) {
    // A blocked press is dropped before the base class sees it, so it neither moves the current
    // row nor emits itemPressed. Changes made by code still work.
    if (!atomicFlagMouseBlocked.load()) QListWidget::mousePressEvent(event);
}

void XListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!atomicFlagMouseBlocked.load()) QListWidget::mouseReleaseEvent(event);
}

void XListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!atomicFlagMouseBlocked.load()) QListWidget::mouseMoveEvent(event);
}

void XListBox::keyPressEvent(QKeyEvent* event) {
    if (!atomicFlagKeysBlocked.load()) QListWidget::keyPressEvent(event);
}

void XListBox::keyReleaseEvent(QKeyEvent* event) {
    if (!atomicFlagKeysBlocked.load()) QListWidget::keyReleaseEvent(event);
}

}  // namespace vek

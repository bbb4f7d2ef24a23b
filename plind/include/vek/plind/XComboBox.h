#pragma once
// The framework's combo box: items with data and tool tips, a text history, lookup and
// selection by text, an editable mode with the toolkit's or an embedded framework line edit.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"

#include <QComboBox>
#include <QCompleter>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace vek {

class XLineEdit;

// One item: "-" as text makes a separator in XComboBox::add.
struct VEK_PLIND_EXPORT ComboBoxData {
    QString text;
    QString data;
    QString toolTip;
};

class VEK_PLIND_EXPORT XComboBox : public QComboBox {
public:
    XComboBox();
    ~XComboBox() override;

    // The list opens at least as wide as its rows: a style that pads the list or draws its
    // rows as menu entries would otherwise cut the names.
    void showPopup() override;

    XEventListener<std::function<void()>> listenerReturn;  // after listenerReturnText
    XEventListener<std::function<void(const QString&)>> listenerReturnText;
    XEventListener<std::function<void(int)>> listenerActivatedIndex;
    XEventListener<std::function<void(const QString&)>> listenerActivated;  // non-empty text
    XEventListener<std::function<void(int)>> listenerHighlightedIndex;
    XEventListener<std::function<void(const QString&)>> listenerHighlighted;
    XEventListener<std::function<void(int)>> listenerCurrentIndex;
    XEventListener<std::function<void(const QString&)>> listenerCurrentIndexText;
    XEventListener<std::function<void(const QString&)>> listenerCurrentText;  // non-empty text
    XEventListener<std::function<void(const QString&)>> listenerEditText;

    XComboBox* add(const QString& text, const QVariant& data, const QString& toolTip);
    XComboBox* add(const ComboBoxData& item);
    XComboBox* set_data(const std::vector<ComboBoxData>& items, bool append);
    // Here "-" is an ordinary item.
    XComboBox* set_data(const std::vector<QString>& texts, bool append);
    // Appends the text unless an item matches it; never reorders or selects.
    XComboBox* add_to_history(const QString& text, Qt::MatchFlags flags);

    QString item_at(int index) const;
    int item_index(const QString& text) const;
    std::vector<QString> items() const;
    std::vector<QString> get_string_items() const { return items(); }
    bool item_index_select(int index, bool fire);
    int item_select(const QString& text, bool fire);
    bool item_remove(const QString& text);
    XComboBox* setCurrentIndex(int index, bool fire);

    // Return in the toolkit's line edit fires listenerReturnText (untrimmed), listenerReturn.
    // An editable box completes nothing unless set_suggestions asks for it: its text is what
    // was typed or chosen from a list.
    void setEditable(bool editable);
    // On, an editable box lists the items that start with the typed text (with case) under the
    // field as it is typed; the text stays as typed until an entry is picked (a click, or the
    // cursor keys, which put it in the field). Return closes the list and acts as Return without
    // it; Escape only closes it. Off (the default), nothing is suggested.
    XComboBox* set_suggestions(bool on);
    // On: an embedded XLineEdit (Return gives the trimmed text, cursor up/down opens the list).
    XComboBox* set_XLineEdit(bool on);
    XLineEdit* getXLineEdit() const { return xLineEdit; }
    XComboBox* appendContextMenu(std::function<void(XComboBox*)> fn);

    XComboBox* set_args(XGrowable growable, bool editable, const std::vector<QString>& items);

private:
    // The completer the edit mode and the suggestion switch ask for.
    void applyCompletion();

    XLineEdit* xLineEdit = nullptr;
    bool suggesting = false;
    QPointer<QCompleter> suggestions;
    QMetaObject::Connection returnConnection;
};

}  // namespace vek

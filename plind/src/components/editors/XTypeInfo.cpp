/*
 * Builds the nodes that describe editors, and links a node to a live widget through a number
 * instead of an address. createUserDefined registers the widget and stores its id in the node;
 * registeredWidget later turns the text of that id back into the widget.
 */
#include "vek/plind/XTypeInfo.h"

#include "vek/Platform.h"
#include "vek/XGenericTypes.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <typeinfo>

namespace vek {

namespace {

// Widgets named by description entries of this process: id to widget, GUI thread only.
struct WidgetRegistry {
    unsigned long long lastId = 0;
    std::map<unsigned long long, QPointer<QWidget>> widgets;

    unsigned long long add(QWidget* widget) {
        // Entries of destroyed widgets are dropped on each add, so the map does not grow with dead
        // ids.
        for (auto it = widgets.begin(); it != widgets.end();) {
            it = it->second.isNull() ? widgets.erase(it) : std::next(it);
        }
        // Ids start at 1 and are not reused after an erase, so an old id cannot lead to a newer
        // widget.
        widgets.emplace(++lastId, QPointer<QWidget>(widget));
        return lastId;
    }
};

WidgetRegistry& registry() {
    static WidgetRegistry instance;
    return instance;
}

}  // namespace

XTypeInfo::XTypeInfo() { setString(QStringLiteral("autoLabel"), QStringLiteral("true")); }

XTypeInfo::~XTypeInfo() = default;

XNode* XTypeInfo::createSeparator() { return createNode(QStringLiteral("Separator"), QString()); }

Attr* XTypeInfo::createUserDefined(QWidget* widget, const QString& name, const QString& label,
                                   const QString& toolTip) {
    auto* node = new Attr();
    node->setType(deMangle(typeid(Attr).name()));
    if (!name.isEmpty()) node->setName(name);
    if (!addNode(node)) {  // a name already taken: logged by addNode
        delete node;
        return nullptr;
    }
    if (widget != nullptr) node->setULong(QStringLiteral("_pointer_x_"), registry().add(widget));
    node->setString(QStringLiteral("type"), deMangle(typeid(userDefined).name()));
    if (!label.isEmpty()) node->setString(QStringLiteral("label"), label);
    if (!toolTip.isEmpty()) {
        node->setString(QStringLiteral("toolTip"), toolTip);
        if (widget != nullptr) {
            QString lines = toolTip;
            // The node keeps the bars while the widget shows line breaks: "a|b" becomes two lines.
            widget->setToolTip(lines.replace(QLatin1Char('|'), QLatin1Char('\n')));
        }
    }
    return node;
}

// Returns null for text that is not a decimal number, for an unknown id and for a widget destroyed
// since.
QWidget* XTypeInfo::registeredWidget(const QString& idText) {
    bool ok = false;
    const unsigned long long id = idText.toULongLong(&ok, 10);
    if (!ok) return nullptr;
    const auto it = registry().widgets.find(id);
    return it != registry().widgets.end() ? it->second.data() : nullptr;
}

}  // namespace vek

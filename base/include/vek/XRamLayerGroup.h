#pragma once
// The mark layers of one text view by id. Its listener list is told the id of every new
// layer. Used by the view's GUI thread; only the notification is locked.
#include "vek/BaseExport.h"
#include "vek/XEventListener.h"
#include "vek/XRamLayer.h"

#include <functional>
#include <vector>

namespace vek {
namespace find {

class VEK_BASE_EXPORT XRamLayerGroup : public XEventListener<std::function<void(int)>> {
public:
    using Listeners = XEventListener<std::function<void(int)>>;
    using Listeners::operator=;  // "group = callback" replaces every callback

    std::vector<XRamLayer> arLayers;

    XRamLayerGroup() = default;
    XRamLayerGroup(XRamLayerGroup&& other);
    XRamLayerGroup& operator=(XRamLayerGroup&& other);
    XRamLayerGroup(const XRamLayerGroup&) = delete;
    XRamLayerGroup& operator=(const XRamLayerGroup&) = delete;
    ~XRamLayerGroup() override = default;

    // A new layer with that id, announced to the listeners. For an id already present
    // nothing happens and the shared empty layer comes back: test contains_layer first.
    XRamLayer& add_layer(quint32 id, bool sort);
    // Without such a layer: an ERROR line and the shared empty layer, which callers must
    // not fill.
    XRamLayer& layer_by_ID(quint32 id);
    bool contains_layer(quint32 id) const;
    int size() const { return static_cast<int>(arLayers.size()); }
    std::vector<XRamLayer>& layers() { return arLayers; }
    const std::vector<XRamLayer>& layers() const { return arLayers; }

    // -1 empties every layer, any other id the first layer with it; layers stay.
    void clear(qint64 id);
    void sort_layer();
    void show(unsigned indent) const;
};

}  // namespace find
}  // namespace vek

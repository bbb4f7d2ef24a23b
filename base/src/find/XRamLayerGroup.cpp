#include "vek/XRamLayerGroup.h"

#include "vek/inline/Logger_inline.h"

#include <algorithm>

namespace vek {
namespace find {

namespace {

// Handed out for an id already present (add_layer) or missing (layer_by_ID). One per thread
// and emptied each time it is handed out, so a caller that filled it by mistake cannot
// leak marks into the next caller.
XRamLayer& standByLayer() {
    thread_local XRamLayer layer;
    layer = XRamLayer();
    return layer;
}

}  // namespace

XRamLayerGroup::XRamLayerGroup(XRamLayerGroup&& other)
    : Listeners(std::move(other)), arLayers(std::move(other.arLayers)) {
    other.arLayers.clear();
    enable(other.isEnabled());
}

XRamLayerGroup& XRamLayerGroup::operator=(XRamLayerGroup&& other) {
    if (this == &other) return *this;
    exchange(other);
    arLayers = std::move(other.arLayers);
    other.arLayers.clear();
    enable(other.isEnabled());
    return *this;
}

XRamLayer& XRamLayerGroup::add_layer(quint32 id, bool sort) {
    if (contains_layer(id)) return standByLayer();
    XRamLayer layer;
    layer.id = id;
    arLayers.push_back(std::move(layer));
    if (sort) sort_layer();
    fire(static_cast<int>(id));
    return layer_by_ID(id);
}

XRamLayer& XRamLayerGroup::layer_by_ID(quint32 id) {
    for (XRamLayer& layer : arLayers) {
        if (layer.id == id) return layer;
    }
    logErrorF("XRamLayerGroup::layer_by_ID, id:$ not found", id);
    return standByLayer();
}

bool XRamLayerGroup::contains_layer(quint32 id) const {
    return std::any_of(arLayers.begin(), arLayers.end(),
                       [id](const XRamLayer& layer) { return layer.id == id; });
}

void XRamLayerGroup::clear(qint64 id) {
    if (id == -1) {
        for (XRamLayer& layer : arLayers) layer.clear();
        return;
    }
    for (XRamLayer& layer : arLayers) {
        if (static_cast<qint64>(layer.id) == id) {
            layer.clear();
            return;
        }
    }
}

void XRamLayerGroup::sort_layer() {
    std::sort(arLayers.begin(), arLayers.end(),
              [](const XRamLayer& a, const XRamLayer& b) { return a.id < b.id; });
}

void XRamLayerGroup::show(unsigned indent) const {
    logDebugF(indent, "XRamLayerGroup:$", size());
    for (const XRamLayer& layer : arLayers) logDebugF(indent + 4, "layer:$", layer.toString());
}

}  // namespace find
}  // namespace vek

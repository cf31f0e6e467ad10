#include "game/input/hit_testing_control_collection.h"

#include <climits>

#include "game/controls/control.h"
#include "game/controls/control_collection.h"
#include "game/controls/control_impl.h"
#include "norv/lib3d/node/node.h"

namespace game::input {


HitTestingControlCollection::HitTestingControlCollection() = default;

HitTestingControlCollection::~HitTestingControlCollection()
{
    Detach();
}

void HitTestingControlCollection::Detach()
{
    if (collection_ != nullptr) {
        collection_->ControlAdded.disconnect(added_connection_);
        collection_->ControlRemoved.disconnect(removed_connection_);
    }
    collection_ = nullptr;
    entries_.clear();
}

void HitTestingControlCollection::Attach(controls::ControlCollection* collection)
{
    Detach();
    collection_ = collection;
    if (collection_ == nullptr)
        return;
    added_connection_ = collection_->ControlAdded.connect([this](controls::Control* control) {
        // An empty list is rebuilt from the collection at the next test.
        if (!entries_.empty())
            Register(control);
    });
    removed_connection_ = collection_->ControlRemoved.connect([this](controls::Control* control) {
        std::erase_if(entries_, [control](const Entry& entry) { return entry.control == control; });
    });
}

void HitTestingControlCollection::Register(controls::Control* control)
{
    // A control without an implementation has no rectangle and is never hit.
    controls::ControlImpl* impl = control->GetImpl();
    const controls::HitRect* rect = impl == nullptr ? nullptr : &impl->GetBounds();
    Entry entry{control, impl, rect, {0.0, 0.0, 0.0, 0.0, false}};
    if (rect != nullptr)
        entry.region = {rect->left, rect->top, rect->right, rect->bottom, rect->live};
    entries_.push_back(entry);
}

void HitTestingControlCollection::HitTest(double x, double y, std::vector<controls::Control*>& result)
{
    result.clear();
    if (collection_ == nullptr)
        return;
    if (entries_.empty()) {
        for (const auto& control : collection_->GetControls())
            Register(control.get());
    }
    // One pass: a control of a higher layer than the hits so far drops them.
    int top_layer = INT_MIN;
    for (Entry& entry : entries_) {
        if (entry.rect == nullptr || !entry.control->IsEnabled())
            continue;
        const norv::lib3d::node::Node* node = entry.impl->GetNode();
        if (node != nullptr && !node->is_visible())
            continue;
        const int layer = entry.control->GetLayer();
        if (layer < top_layer)
            continue;
        if (layer > top_layer) {
            top_layer = layer;
            result.clear();
        }
        // A live shape is tested as it stands now; the region keeps the
        // last rectangle of one that is not.
        const controls::HitRect& rect = *entry.rect;
        const bool inside = rect.live ? rect.left <= x && x <= rect.right && rect.bottom <= y && y <= rect.top
                                      : entry.region.left <= x && x <= entry.region.right &&
                                            entry.region.bottom <= y && y <= entry.region.top;
        if (inside)
            result.push_back(entry.control);
    }
}

} // namespace game::input

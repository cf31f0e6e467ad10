#include "game/input/hit_testing_control_collection.h"

#include <algorithm>
#include <climits>

#include "game/controls/control.h"
#include "game/controls/control_collection.h"
#include "game/controls/control_impl.h"
#include "norv/lib3d/node/node.h"

namespace game::input {

namespace {

// A control without an implementation has no rectangle and is never hit.
controls::HitRect* bounds_of(controls::Control* control)
{
    controls::ControlImpl* impl = control->GetImpl();
    return impl == nullptr ? nullptr : &impl->GetBounds();
}

bool considered(controls::Control* control)
{
    if (!control->IsEnabled())
        return false;
    controls::ControlImpl* impl = control->GetImpl();
    norv::lib3d::node::Node* node = impl == nullptr ? nullptr : impl->GetNode();
    return node == nullptr || node->is_visible();
}

} // namespace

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
    Entry entry{control, {0.0, 0.0, 0.0, 0.0, false}};
    if (const controls::HitRect* rect = bounds_of(control))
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
    int top_layer = INT_MIN;
    for (const Entry& entry : entries_) {
        if (considered(entry.control))
            top_layer = std::max(top_layer, entry.control->GetLayer());
    }
    for (Entry& entry : entries_) {
        if (entry.control->GetLayer() != top_layer || !considered(entry.control))
            continue;
        const controls::HitRect* rect = bounds_of(entry.control);
        if (rect == nullptr)
            continue;
        Region& region = entry.region;
        if (rect->live)
            region = {rect->left, rect->top, rect->right, rect->bottom, rect->live};
        if (region.left <= x && x <= region.right && region.bottom <= y && y <= region.top)
            result.push_back(entry.control);
    }
}

} // namespace game::input

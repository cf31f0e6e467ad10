/*
 * Maps element names to control types through one list of creators, which both the type check and
 * the creation search. A new kind needs an entry in that list, a default constructor, and the
 * TypeName, SetRootNode, SetName and GetImpl that KindCreator calls.
 */
#include "game/controls/control_types.h"

#include <vector>

#include "game/controls/button.h"
#include "game/controls/dragging_control.h"
#include "game/controls/pan_area.h"
#include "game/controls/scroll.h"
#include "game/controls/slider.h"
#include "game/controls/tag_button.h"

namespace game::controls {

namespace {

template <class Kind>
class KindCreator : public ControlCreator {
public:
    const norv::Atom& TypeName() const override { return Kind::TypeName(); }
    std::unique_ptr<Control> Create(const norv::Atom& name, norv::lib3d::node::Node* root) const override
    {
        auto control = std::make_unique<Kind>();
        // The root has to be set first, as ResolveNode searches below it. ControlLoader causes
        // another resolve once the link and node name are known.
        control->SetRootNode(root);
        control->GetImpl()->ResolveNode();
        control->SetName(name);
        return control;
    }
};

// In list order: the first creator of a type name wins.
const std::vector<std::unique_ptr<ControlCreator>>& creators()
{
    // Built once, at the first lookup, and shared by all later ones.
    static const std::vector<std::unique_ptr<ControlCreator>> list = [] {
        std::vector<std::unique_ptr<ControlCreator>> made;
        made.push_back(std::make_unique<KindCreator<Button>>());
        made.push_back(std::make_unique<KindCreator<Scroll>>());
        made.push_back(std::make_unique<KindCreator<Slider>>());
        made.push_back(std::make_unique<KindCreator<MoveButton>>());
        made.push_back(std::make_unique<KindCreator<TagButton>>());
        made.push_back(std::make_unique<KindCreator<MouseEventForward>>());
        made.push_back(std::make_unique<KindCreator<PanArea>>());
        return made;
    }();
    return list;
}

} // namespace

bool IsControlType(const norv::Atom& type)
{
    for (const auto& creator : creators()) {
        if (creator->TypeName() == type)
            return true;
    }
    return false;
}

std::unique_ptr<Control> CreateControl(const norv::Atom& type, const norv::Atom& name,
                                       norv::lib3d::node::Node* root)
{
    for (const auto& creator : creators()) {
        if (creator->TypeName() == type)
            return creator->Create(name, root);
    }
    // An unknown type gives null without a report. ControlCollectionLoaderImpl asks IsControlType
    // first and so does not get here.
    return nullptr;
}

} // namespace game::controls

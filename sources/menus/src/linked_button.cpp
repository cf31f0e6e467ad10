#include "linked_button.h"

#include <memory>
#include <utility>

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/screen_site.h"

game::controls::Button& AddLinkedButton(game::ScreenSite& site, norv::lib3d::node::Node& node)
{
    auto button = std::make_unique<game::controls::Button>();
    // Searched from the node itself, the name finds this node and no other.
    button->SetRootNode(&node);
    game::controls::ButtonImpl& impl = button->GetButtonImpl();
    impl.SetLinked(true);
    impl.SetNodeName(norv::String(node.get_name().get_name()));
    game::controls::Button& made = *button;
    site.GetControls().AddControl(std::move(button));
    return made;
}

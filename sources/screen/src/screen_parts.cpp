/*
 * Finds named controls and nodes of a screen and returns them as references, so callers need no
 * null checks. Controls come from the site's collection and are cast to the wanted type; nodes go
 * through RequireHudNode. The where argument names the caller, so that an error points to the code
 * that asked.
 */
#include "quobble/screen/screen_parts.h"

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/controls/scroll.h"
#include "game/screen_site.h"
#include "norv/core/gluck.h"
#include "quobble/screen/hud_node.h"

game::controls::Button& FindButton(game::ScreenSite& site, const norv::Atom& name, const char* where)
{
    // Lookup and cast are tested together, so a control of another type is reported with the same
    // message as a missing one.
    auto* button = game::controls::control_cast<game::controls::Button>(site.GetControls().FindControl(name));
    if (button == nullptr)
        throw norv::Gluck(where, "Unable to find key " + name.get_name());
    return *button;
}

game::controls::ScrollImpl& FindScroll(game::ScreenSite& site, const norv::Atom& name, const char* where)
{
    auto* scroll = game::controls::control_cast<game::controls::Scroll>(site.GetControls().FindControl(name));
    if (scroll == nullptr)
        throw norv::Gluck(where, "Unable to find key " + name.get_name());
    // Callers get the scroll's implementation, not the control that was looked up.
    return scroll->GetScrollImpl();
}

norv::lib3d::node::Node& FindNode(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                  const char* where)
{
    return RequireHudNode<norv::lib3d::node::Node>(&under, name, where, recursive);
}

norv::lib3d::node::Text& FindText(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                  const char* where)
{
    return RequireHudNode<norv::lib3d::node::Text>(&under, name, where, recursive);
}

norv::lib3d::node::Sprite& FindSprite(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                      const char* where)
{
    return RequireHudNode<norv::lib3d::node::Sprite>(&under, name, where, recursive);
}

/*
 * Finds named controls and nodes for screens, throwing norv::Gluck rather than returning null, so
 * callers get a reference they can use at once. The where argument goes into the error to tell
 * which caller's lookup failed.
 */
#include "screen_parts.h"

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/screen_site.h"
#include "norv/core/gluck.h"

namespace {

[[noreturn]] void NodeNotFound(const char* name, const char* where)
{
    throw norv::Gluck(where, norv::String("Node \"") + name + "\" not found");
}

} // namespace

game::controls::Button& FindButton(game::ScreenSite& site, const norv::Atom& name, const char* where)
{
    auto* button = game::controls::control_cast<game::controls::Button>(site.GetControls().FindControl(name));
    if (button == nullptr)
        throw norv::Gluck(where, "Unable to find key " + name.get_name());
    return *button;
}

norv::lib3d::node::Node& FindNode(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                  const char* where)
{
    norv::lib3d::node::Node* node = under.find_node(norv::Atom(name), recursive);
    if (node == nullptr)
        NodeNotFound(name, where);
    return *node;
}

norv::lib3d::node::Text& FindText(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                  const char* where)
{
    auto* text = norv::lib3d::node::node_cast<norv::lib3d::node::Text>(&FindNode(under, name, recursive, where));
    // FindNode has already thrown for a missing node, so null here means a node that is no Text;
    // the message is the same.
    if (text == nullptr)
        NodeNotFound(name, where);
    return *text;
}

/*
 * Builds the popup that AchievementStackView then places and animates. The scene is instantiated
 * under the popup parent, and its label and picture, looked up by name, are filled from the
 * description that was read from the document.
 */
#include "quobble/achievements/achievement_base.h"

#include "norv/core/filesystem_string.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"

namespace {

using norv::lib3d::node::Node;

template <class T>
T* FindOfType(Node& popup, const char* name)
{
    Node* node = popup.find_node(norv::Atom(name), true);
    return node != nullptr ? norv::lib3d::node::node_cast<T>(node) : nullptr;
}

} // namespace

norv::lib3d::node::Node* AchievementBase::CreatePopup()
{
    // Outside a level there is nothing to show it in.
    if (popup_parent_ == nullptr)
        return nullptr;
    Node* popup = norv::lib3d::node::create_from_resource(
        norv::Atom("AchievementPopup"), popup_parent_,
        norv::FilesystemString("data/achievements/achievement.scene", true));
    // A scene without one of its parts shows what it has.
    if (auto* label = FindOfType<norv::lib3d::node::Text>(*popup, "Label"))
        label->set_text(description_.title, false);
    if (auto* picture = FindOfType<norv::lib3d::node::Sprite>(*popup, "Picture")) {
        const norv::FilesystemString source(norv::String("data/achievements/screen/") + description_.texture_source,
                                            true);
        // A frame name makes the source an atlas, of which the picture shows that one frame;
        // without a name the source is used as a texture by itself.
        if (description_.texture_frame.empty())
            picture->set_texture(source, false);
        else
            picture->set_atlas_frame(source, norv::Atom(description_.texture_frame));
    }
    return popup;
}

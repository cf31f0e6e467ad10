/*
 * Loads a numbered set of textures, atlases and symbol atlases up front and holds their handles
 * for as long as the Preloader lives. SetOf maps the number to fixed tables; the constructor loads
 * from them, while Names lists the same entries without loading anything. A new resource therefore
 * needs only a line in a table.
 */
#include "quobble/play/preloader.h"

#include <span>

#include "norv/core/filesystem_string.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/text/symbol_atlas.h"

namespace {

struct Picture {
    const char* name;
    bool wrap;
};

// Spans over the constant tables, so copying a Set copies no names.
struct Set {
    std::span<const Picture> textures;
    std::span<const char* const> atlases;
    std::span<const char* const> symbol_atlases;
};

// The water strips tile along the surface.
constexpr Picture scenery[] = {
    {"data/decorations/water1", true},  {"data/decorations/water2", true},  {"data/decorations/water3", true},
    {"data/decorations/cloud1", false}, {"data/decorations/cloud2", false}, {"data/decorations/cloud3", false},
    {"data/decorations/cloud4", false},
};

constexpr Picture play_pictures[] = {
    {"data/shapes/bottle", false},
    {"data/tutorials/frame", false},
    {"data/achievements/achievement_frame", false},
};
constexpr const char* play_atlases[] = {
    "data/monsters/monster_blue.atlas",   "data/monsters/monster_red.atlas", "data/monsters/monster_yellow.atlas",
    "data/monsters/monster_purple.atlas", "data/monsters/monster_orange.atlas", "data/shapes/lightning.atlas",
    "data/shapes/bomb.atlas",
};
// Symbol atlases have their own table because they load through a different class from the texture
// atlases.
constexpr const char* play_symbol_atlases[] = {"data/fonts/score.symdict"};

Set SetOf(int set)
{
    switch (set) {
    case 0:
        return {scenery, {}, {}};
    case 1:
        return {play_pictures, play_atlases, play_symbol_atlases};
    default:
        // An unknown number gives an empty set, not an error: the Preloader then holds nothing and
        // Names returns an empty list.
        return {};
    }
}

norv::FilesystemString ResourceName(const char* name)
{
    return norv::FilesystemString(name, true);
}

} // namespace

// Defined here so that users of the header need not know the library's resource types.
struct Preloader::Handles {
    std::vector<std::unique_ptr<norv::lib3d::material::TextureHandle>> textures;
    std::vector<std::unique_ptr<norv::lib3d::material::TextureAtlas>> atlases;
    std::vector<std::unique_ptr<norv::lib3d::node::text::SymbolAtlas>> symbol_atlases;
};

// If a load throws, the handles made so far are released with handles_.
Preloader::Preloader(int set) : handles_(std::make_unique<Handles>())
{
    const Set kept = SetOf(set);
    for (const Picture& picture : kept.textures)
        handles_->textures.push_back(
            std::make_unique<norv::lib3d::material::TextureHandle>(ResourceName(picture.name), picture.wrap));
    for (const char* atlas : kept.atlases)
        handles_->atlases.push_back(std::make_unique<norv::lib3d::material::TextureAtlas>(ResourceName(atlas)));
    for (const char* symbol_atlas : kept.symbol_atlases)
        handles_->symbol_atlases.push_back(
            std::make_unique<norv::lib3d::node::text::SymbolAtlas>(ResourceName(symbol_atlas)));
}

// Defaulted here and not in the header, because unique_ptr needs the complete Handles to delete
// it.
Preloader::~Preloader() = default;

// Textures come first, then atlases, then symbol atlases, the order in which the constructor loads
// them. Set 0 gives 7 names, set 1 gives 3 + 7 + 1 = 11.
std::vector<norv::String> Preloader::Names(int set)
{
    const Set kept = SetOf(set);
    std::vector<norv::String> names;
    for (const Picture& picture : kept.textures)
        names.emplace_back(picture.name);
    for (const char* name : kept.atlases)
        names.emplace_back(name);
    for (const char* name : kept.symbol_atlases)
        names.emplace_back(name);
    return names;
}

// Matches the size of Names for the same set once construction has succeeded.
std::size_t Preloader::GetCount() const
{
    return handles_->textures.size() + handles_->atlases.size() + handles_->symbol_atlases.size();
}

/*
 * Reads a level's XML file into parameters, shapes, cannons and decorations, converting editor
 * coordinates to field pixels on the way. The constructor loads the document and Read walks it in
 * a fixed order: the boundaries give the frame and scale that every later conversion uses, the
 * other layers follow, and the root's properties come last. Bad values throw, and the constructor
 * adds the file's name to errors that lack it, so a level is read completely or not at all.
 */
#include "quobble/play/level_loader.h"

#include <cmath>
#include <optional>

#include "norv/core/gluck.h"
#include "quobble/kit/sizes.h"
#include "quobble/kit/value_reader.h"
#include "quobble/kit/xml_file.h"

namespace {

using XmlNode = norv::xml::parser::Node;

const char level_loader_where[] = "LevelLoader::LevelLoader";
// Counts beyond this are typing slips, never levels.
constexpr int maximum_count = 1000;
// Far beyond any level, yet a body anywhere inside, pulled or pushed by the
// strongest gravity accepted, keeps finite numbers: Box2D caps a step's
// move, never a force that has already overflowed.
constexpr float maximum_coordinate = 1e6f;
constexpr float maximum_gravity = 1000;
constexpr int maximum_damping = 1000;

std::vector<XmlNode> items_of(const XmlNode& layer)
{
    return layer.GetChild("Items").GetChildren("Item");
}

// The first match wins when names repeat; with no match the empty node returned tests false in the
// callers' conditions.
XmlNode first_item(const std::vector<XmlNode>& items, const norv::String& name)
{
    for (const XmlNode& item : items) {
        if (item.GetAttribute("Name") == name)
            return item;
    }
    return XmlNode();
}

bool contains(const norv::String& text, const char* part)
{
    return text.find(part) != norv::String::npos;
}

int read_count(const XmlNode& root, const char* name)
{
    const int count = ValueReader::ReadIntProperty(root, name);
    if (count > maximum_count)
        throw norv::Gluck(level_loader_where, norv::String("Value out of range: ") + name);
    return count;
}

// A chance written as a whole percent.
float read_percent(const XmlNode& root, const char* name)
{
    // 35 becomes 0.35.
    return static_cast<float>(ValueReader::ReadIntProperty(root, name)) / 100;
}

int read_int_or(const XmlNode& root, const char* name, int absent)
{
    // Only a missing property gets the fallback; one that is present is read as it stands, even if
    // it is 0.
    return ValueReader::IsCustomPropertyExist(root, name) ? ValueReader::ReadIntProperty(root, name) : absent;
}

float within(float value, float limit, const norv::String& name)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
    // the limit itself is accepted on both sides of zero.
    if (!(std::fabs(value) <= limit))
        throw norv::Gluck(level_loader_where, "Value out of range: " + name);
    return value;
}

bool read_flag(const XmlNode& root, const char* name)
{
    return ValueReader::ReadIntProperty(root, name) != 0;
}

// Finite editor values can still convert past a float's range, or far
// past the field.
float checked(float value, const char* name)
{
    return within(value, maximum_coordinate, name);
}

} // namespace

LevelLoader::LevelLoader(const norv::FilesystemString& name)
{
    // Outside the try block, so errors from loading pass through unchanged.
    const auto document = LoadXmlFile(name, level_loader_where);
    try {
        Read(document->GetRoot());
    } catch (const norv::GluckBadResource&) {
        throw;
    } catch (const norv::Gluck& gluck) {
        throw norv::GluckBadResource(gluck.get_where(), gluck.get_what(), name);
    }
}

void LevelLoader::Read(const XmlNode& root)
{
    const XmlNode layers = root.GetChild("Layers");
    if (!layers)
        throw norv::Gluck(level_loader_where, "Layers not found");
    // The frame first: every other layer is converted with it.
    for (const XmlNode& layer : layers.GetChildren("Layer")) {
        // Several layers may bear this name; a later frame replaces an earlier one.
        if (layer.GetAttribute("Name") == "Boundaries")
            ReadBoundaries(items_of(layer));
    }
    // A scale still at 0 means that no frame was read; going on would divide by it.
    if (scale_ == 0)
        throw norv::Gluck(level_loader_where, "BoundariesRectangle not found");
    for (const XmlNode& layer : layers.GetChildren("Layer")) {
        // Boundaries passes through here again, but ReadLayer matches no such name and ignores it,
        // like any other layer it does not know.
        if (layer.HasChild("Items"))
            ReadLayer(layer.GetAttribute("Name"), items_of(layer));
    }
    ReadProperties(root);
    // Copied last, once the water layer and the properties have both been read.
    decorations_.background = parameters_.background;
    decorations_.water_level = parameters_.water_level;
}

void LevelLoader::ReadBoundaries(const std::vector<XmlNode>& items)
{
    // Handled ahead of the gravity points, so their order among the items does not matter.
    if (const XmlNode boundaries = first_item(items, "BoundariesRectangle")) {
        const norv::math::Vector2<float> position = ValueReader::ReadVector2(boundaries, "Position");
        frame_ = {position.x, position.y, ValueReader::ReadFloat(boundaries, "Width"),
                  ValueReader::ReadFloat(boundaries, "Height")};
        const Sizes& sizes = Sizes::Instance();
        // Editor units per field pixel, taken from the width alone and used for both axes: a frame
        // 1000 wide on a field 500 wide gives 2.
        scale_ = frame_.width / sizes.GetGameFieldWidth();
        // Every conversion divides by the scale.
        if (!(scale_ > 0) || !(frame_.height > 0))
            throw norv::Gluck(level_loader_where, "Invalid boundaries");
        parameters_.field_rectangle = {0, 0, sizes.GetGameFieldWidth(), sizes.GetGameFieldHeight()};
    }
    for (const XmlNode& item : items) {
        if (item.GetAttribute("Name") != "GravityPoint")
            continue;
        // ReadPoint divides by the scale, so a gravity point without a frame must stop here.
        if (scale_ == 0)
            throw norv::Gluck(level_loader_where, "BoundariesRectangle not found");
        // With several gravity points the last one counts.
        parameters_.gravity_point = ReadPoint(item);
        parameters_.gravity_point_strength =
            within(ValueReader::ReadFloatProperty(item, "gravity"), maximum_gravity, "gravity of GravityPoint");
    }
}

void LevelLoader::ReadLayer(const norv::String& name, const std::vector<XmlNode>& items)
{
    if (name == "Shapes")
        ReadShapes(items);
    else if (name == "Cannons")
        ReadCannons(items);
    else if (name == "Water")
        ReadWater(items);
    else if (name == "LandDecorations" || name == "SkyDecorations")
        ReadDecorations(items);
}

void LevelLoader::ReadShapes(const std::vector<XmlNode>& items)
{
    // Every pair of shapes may link.
    if (shapes_.size() + items.size() > static_cast<std::size_t>(maximum_count))
        throw norv::Gluck(level_loader_where, "Too many shapes");
    for (const XmlNode& item : items) {
        const norv::math::Vector2<float> at = ReadPoint(item);
        shapes_.push_back(
            {ValueReader::ReadString(item, "asset_name"), norv::Atom(item.GetAttribute("Name")), at.x, at.y});
    }
}

void LevelLoader::ReadCannons(const std::vector<XmlNode>& items)
{
    const char* const cannons_where = "LevelLoader::ReadCannons";
    std::optional<norv::math::Rect<float>> default_destination;
    // Looked up before the loop, so the default may stand anywhere in the layer, even after the
    // cannons that need it.
    if (const XmlNode item = first_item(items, "DefaultDestination"))
        default_destination = ReadRectangle(item);
    for (const XmlNode& item : items) {
        const norv::String name = item.GetAttribute("Name");
        // The layer mixes cannons with the rectangles they aim at; only names containing this word
        // are cannons.
        if (!contains(name, "Cannon"))
            continue;
        const float weight = ValueReader::ReadFloatProperty(item, "weight");
        // A weight below 0 would make every cannon's share meaningless.
        if (!(weight > 0))
            throw norv::Gluck(cannons_where, "Weight is not defined for cannon " + name);
        const norv::math::Rect<float> rectangle = ReadRectangle(item);
        const norv::String destination_name = ValueReader::ReadCustomProperty(item, "destination");
        // An empty name is not searched for, as it could match an item that has no name.
        const XmlNode destination = destination_name.empty() ? XmlNode() : first_item(items, destination_name);
        // A destination that is named but not found falls back to the default; only when both are
        // missing does loading fail. This check is also what makes the dereference of the default
        // below valid.
        if (!destination && !default_destination)
            throw norv::Gluck(cannons_where, "Destination not found for cannon " + name);
        cannons_.push_back({norv::Atom(name), weight, rectangle,
                            destination ? ReadRectangle(destination) : *default_destination});
    }
}

void LevelLoader::ReadWater(const std::vector<XmlNode>& items)
{
    if (const XmlNode water = first_item(items, "WaterRectangle")) {
        const norv::math::Rect<float> rectangle = ReadRectangle(water);
        *parameters_.water_level = rectangle.y + rectangle.height;
    }
}

void LevelLoader::ReadDecorations(const std::vector<XmlNode>& items)
{
    for (const XmlNode& item : items) {
        const norv::math::Vector2<float> at = ReadPoint(item);
        // The item's own scale is a plain factor, so the frame's scale is not applied to it;
        // without one the decoration keeps its size.
        const norv::math::Vector2<float> scale =
            item.HasChild("Scale") ? ValueReader::ReadVector2(item, "Scale") : norv::math::Vector2<float>{1, 1};
        // Negated because the conversion flips the y axis, which reverses the direction of a turn.
        const float rotation = item.HasChild("Rotation") ? -ValueReader::ReadFloat(item, "Rotation") : 0.0f;
        // Land and sky decorations share this one list, in the order their layers and items
        // appear.
        decorations_.records.push_back({at.x, at.y, scale.x, scale.y, rotation, ValueReader::ReadString(item, "asset_name")});
    }
}

void LevelLoader::ReadProperties(const XmlNode& root)
{
    using namespace ValueReader;
    LevelParameters& p = parameters_;
    // Most properties are read as they stand; those passed through a helper with a limit throw
    // when they exceed it.
    p.maximum_shape_count = read_count(root, "maxShapeCount");
    p.linear_damping = ReadIntProperty(root, "linearDumping");
    if (p.linear_damping < 0 || p.linear_damping > maximum_damping)
        throw norv::Gluck(level_loader_where, "Value out of range: linearDumping");
    p.initial_drop_count = ReadIntProperty(root, "initialDropCount");
    p.parallel_star_count = ReadIntProperty(root, "parallelStarCount");
    p.star_goal = read_count(root, "starCountGoal");
    p.level_energy = read_int_or(root, "levelEnergy", 100);
    p.gravity = within(static_cast<float>(read_int_or(root, "gravity", 10)), maximum_gravity, "gravity");
    p.soap_bubble_probability = read_percent(root, "probabilitySoapBubblePowerup");
    p.rock_probability = read_percent(root, "probabilityRock");
    p.three_colours = read_flag(root, "threeColors");
    // A length in editor units, so it is divided by the scale like a coordinate: 50 at a scale of
    // 2 rises by 25. This needs the boundaries to have been read.
    p.water_rise = checked(ReadFloatProperty(root, "waterLevelRaise") / scale_, "waterLevelRaise");
    p.water_up_time = ReadFloatProperty(root, "waterUpTime");
    p.water_down_time = ReadFloatProperty(root, "waterDownTime");
    p.water_up_transition_time = ReadFloatProperty(root, "waterUpTransitionTime");
    p.lightning_disabled = read_flag(root, "disableLightning");
    p.achievements_disabled = read_flag(root, "disableAchievements");
    p.rock_growth = ReadFloatProperty(root, "probabilityRockGrowSpeed");
    p.bonus_colour_growth = ReadFloatProperty(root, "probabilityBonusColorGrowSpeed");
    // Used as a number of turns, not as a chance: MakeFish adds it to the turn just finished.
    p.fish_interval = static_cast<float>(read_int_or(root, "probabilityFishSpawn", -1));
    // When both names are present, probabilityBonusColor wins.
    p.bonus_colour_probability = read_percent(
        root, IsCustomPropertyExist(root, "probabilityBonusColor") ? "probabilityBonusColor"
                                                                    : "probabilityBonusColorPowerup");
    // Any other name, or none, leaves the background and the threshold at their defaults.
    const norv::String background = ReadCustomProperty(root, "backgroundType");
    if (background == "BackgroundNight") {
        p.background = LevelParameters::NightBackground;
        // CollectChain compares this with the members that count, so at night a chain needs 100 of
        // them to bear a starred monster.
        p.born_threshold = 100;
    } else if (background == "BackgroundUnderwater") {
        p.background = LevelParameters::UnderwaterBackground;
    }
}

norv::math::Vector2<float> LevelLoader::ReadPoint(const XmlNode& item) const
{
    const norv::math::Vector2<float> at = ValueReader::ReadVector2(item, "Position");
    // Editor y grows downwards from the frame's upper edge, field y upwards from its lower one.
    // With a frame at (100, 50), 600 high, and a scale of 2, the item at (300, 150) lands at x =
    // 200 / 2 = 100 and y = (600 - 100) / 2 = 250.
    return {checked((at.x - frame_.x) / scale_, "Position"),
            checked((frame_.height - (at.y - frame_.y)) / scale_, "Position")};
}

norv::math::Rect<float> LevelLoader::ReadRectangle(const XmlNode& item) const
{
    const norv::math::Vector2<float> at = ValueReader::ReadVector2(item, "Position");
    const float width = ValueReader::ReadFloat(item, "Width");
    const float height = ValueReader::ReadFloat(item, "Height");
    // The editor gives the upper left corner, the field rectangle starts at the lower left, so
    // each edge is converted by itself. In the same frame, an item at (300, 150) of 200 by 100
    // gets left 100, right 200, top 250 and bottom 200.
    const float left = (at.x - frame_.x) / scale_;
    const float right = (at.x + width - frame_.x) / scale_;
    const float top = (frame_.height - (at.y - frame_.y)) / scale_;
    const float bottom = (frame_.height - (at.y + height - frame_.y)) / scale_;
    // The sizes come from the converted edges: the example returns {100, 200, 100, 50}. Adding the
    // height to y therefore gives the upper edge, which ReadWater takes as the water's surface.
    return {checked(left, "Position"), checked(bottom, "Position"), checked(right - left, "Width"),
            checked(top - bottom, "Height")};
}

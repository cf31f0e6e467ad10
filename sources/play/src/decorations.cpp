/*
 * Turns a level's decoration list into sprites: a background, drifting clouds by day, and the
 * recorded islands, trees, sun or moon, with water where the level has it. Attach does the
 * placing, and until it has run Update has nothing to move. Place makes each sprite and files it
 * in placed_, which the destructor walks to delete them, while clouds_ only points into placed_.
 * The order inside Attach matters, since the clouds ask whether there is water and the records use
 * the tint chosen with the background.
 */
#include "quobble/play/decorations.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "norv/lib3d/node/factory.h"
#include "platform/random.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level_loader.h"

namespace {

using norv::lib3d::node::Sprite;

const norv::math::Vector3<float> night_tint{0.2f, 0.2f, 0.4f};

float Fraction()
{
    return static_cast<float>(norv::platform::rand15()) / norv::platform::rand15_max;
}

const char* BackgroundName(int background)
{
    switch (background) {
    case LevelParameters::NightBackground:
        return "main_bg_night";
    case LevelParameters::UnderwaterBackground:
        return "main_bg_underwater";
    default:
        return "main_bg";
    }
}

// The whole number the text ends with; 0 when it ends otherwise or the number
// does not fit.
int TrailingNumber(const norv::String& text)
{
    const std::string whole(text.begin(), text.end());
    std::size_t start = whole.size();
    while (start > 0 && whole[start - 1] >= '0' && whole[start - 1] <= '9')
        --start;
    // from_chars does not touch number when it fails, so the 0 set here is the answer for a text
    // without digits and for a run too large for an int.
    int number = 0;
    std::from_chars(whole.data() + start, whole.data() + whole.size(), number);
    return number;
}

norv::String Numbered(const char* image, int number)
{
    return norv::String((std::string("data/decorations/") + image + std::to_string(number)).c_str());
}

bool Contains(const norv::String& text, const char* word)
{
    return std::string(text.begin(), text.end()).find(word) != std::string::npos;
}

} // namespace

Decorations::Decorations(DecorationList list) : list_(std::move(list)) {}

Decorations::~Decorations()
{
    water_.reset();
    delete GetUnderwater();
    for (const std::unique_ptr<Placed>& placed : placed_)
        delete static_cast<Sprite*>(placed->sprite.get());
}

std::unique_ptr<Decorations> Decorations::LoadFromLevel(const norv::FilesystemString& name)
{
    const LevelLoader loader(name);
    return std::make_unique<Decorations>(loader.GetDecorationList());
}

norv::lib3d::node::Node* Decorations::GetUnderwater() const
{
    return static_cast<norv::lib3d::node::Node*>(underwater_.get());
}

Sprite* Decorations::GetCloud(std::size_t index) const
{
    return static_cast<Sprite*>(clouds_[index].placed->sprite.get());
}

void Decorations::Attach(norv::lib3d::node::Node* root)
{
    root_ = root;
    // The underwater scene takes the place of the water surface, so no Water is made there,
    // whatever the water level.
    if (list_.background == LevelParameters::UnderwaterBackground) {
        underwater_.assign(norv::lib3d::node::create_from_resource(
            norv::Atom("WaterNode"), root, norv::FilesystemString("/data/decorations/underwater.scene", true)));
    } else if (*list_.water_level > 0) {
        water_ = std::make_unique<Water>(list_.water_level, root);
    }
    PlaceBackground();
    if (list_.background == LevelParameters::DayBackground)
        PlaceClouds();
    // Both counters start afresh on each Attach and step with each island or tree, so the order of
    // the records decides how they stack.
    land_depth_ = LandDepth;
    sky_depth_ = SkyDepth;
    for (const DecorationRecord& record : list_.records)
        PlaceRecord(record);
}

Sprite* Decorations::Place(const norv::String& image, const norv::math::Vector3<float>& at, bool filtered)
{
    auto* sprite = new Sprite(norv::Atom("Decoration"), root_);
    sprite->set_filter_texture(filtered);
    sprite->set_texture(norv::FilesystemString(image, true), false);
    sprite->set_position(at);
    auto placed = std::make_unique<Placed>();
    placed->image = image;
    placed->sprite.assign(sprite);
    placed_.push_back(std::move(placed));
    return sprite;
}

void Decorations::PlaceBackground()
{
    const Sizes& sizes = Sizes::Instance();
    const float scale = sizes.GetScale();
    // Set before the records are placed, which take their colour from tint_; the background
    // picture itself is not tinted.
    if (list_.background == LevelParameters::NightBackground)
        tint_ = night_tint;
    const norv::String image = norv::String("data/decorations/") + BackgroundName(list_.background);
    Sprite* sprite =
        Place(image, {480 * scale, sizes.GetVerticalOffset() * 0.5f + 320 * scale, BackgroundDepth}, true);
    const float coefficient = sizes.GetBackgroundCoefficient();
    sprite->set_scale({coefficient, coefficient, 1});
}

void Decorations::PlaceClouds()
{
    const Sizes& sizes = Sizes::Instance();
    const float scale = sizes.GetScale();
    // Clouds stay higher over water.
    const bool water = water_ != nullptr;
    for (int i = 1; i <= CloudCount; ++i) {
        // One draw sets place, depth and speed together. At scale 1 without water, r = 0.5 gives
        // height 330, depth 48 and speed 37.5; over water the height is 425.
        const float r = Fraction();
        const float height = std::trunc(water ? scale * (300 + 250 * r) : scale * (110 + 440 * r));
        Place(Numbered("cloud", i), {sizes.GetGameFieldWidth() * r, height, 47 + 2 * r}, false);
        // The pointer goes to the Placed itself, which placed_ owns through a unique_ptr, so it
        // stays good as the vector grows.
        clouds_.push_back({placed_.back().get(), scale * (25 + 25 * r)});
    }
}

void Decorations::PlaceRecord(const DecorationRecord& record)
{
    const std::vector<norv::String> parts = norv::split({'/', '-', '\\'}, record.asset_name);
    // Names of other than three parts are passed over. The last part picks the picture:
    // "a/b-TreeSymbol3" gives tree3.
    if (parts.size() != 3)
        return;
    const norv::String& symbol = parts[2];
    const int number = TrailingNumber(symbol);
    norv::String image;
    float depth = 0;
    bool tinted = true;
    // Tested before the plain island, since "SkyIslandSymbol" contains "IslandSymbol" and would
    // otherwise be drawn as land.
    if (Contains(symbol, "SkyIslandSymbol")) {
        image = Numbered("sky_island", number);
        // Each sky island steps the counter first and takes the new value, so no two share a
        // depth.
        depth = sky_depth_ -= SkyDepthStep;
    } else if (Contains(symbol, "IslandSymbol")) {
        image = Numbered("island", number);
        depth = land_depth_ -= LandDepthStep;
    } else if (Contains(symbol, "TreeSymbol")) {
        image = Numbered("tree", number);
        depth = land_depth_ -= LandDepthStep;
    } else if (Contains(symbol, "Sun")) {
        image = "data/decorations/sun";
        depth = SunDepth;
    } else if (Contains(symbol, "Moon")) {
        image = "data/decorations/moon";
        depth = SunDepth;
        tinted = false;
    } else {
        return;
    }
    Sprite* sprite = Place(image, {record.x, record.y, depth}, true);
    sprite->set_rotation({0, 0, record.rotation});
    sprite->set_scale({record.scale_x, record.scale_y, 1});
    if (tinted)
        sprite->set_color(tint_);
}

void Decorations::Update(float dt)
{
    if (water_ != nullptr)
        water_->Update(dt);
    const Sizes& sizes = Sizes::Instance();
    const float offset = sizes.GetFieldOffsetX();
    for (std::size_t i = 0; i < clouds_.size(); ++i) {
        Sprite* cloud = GetCloud(i);
        if (cloud == nullptr)
            continue;
        norv::math::Vector3<float> at = cloud->get_position();
        const auto width = static_cast<float>(cloud->get_width());
        // A cloud that has drifted out on the left comes back beyond the right edge. With width
        // 100, screen width 960 and offset 0, passing -100 moves it to 1060, less this frame's
        // step.
        if (at.x < -width - offset)
            at.x = width + sizes.GetGameScreenWidth();
        at.x -= dt * clouds_[i].speed;
        cloud->set_position(at);
    }
}

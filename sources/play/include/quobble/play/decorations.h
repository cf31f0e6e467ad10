#pragma once
// The scenery of a level, or of a menu that shows a level's scenery: the
// background, drifting clouds on day levels, the islands, trees, sun and moon
// of the level file, and the water or the underwater backdrop. The nodes it
// places go under the root it is attached to; it deletes those still there
// when it goes.

#include <memory>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/math/vector3.h"
#include "quobble/play/decoration_list.h"
#include "quobble/play/water.h"

class Decorations {
public:
    static constexpr int CloudCount = 4;
    static constexpr float LandDepth = 30.0f;
    static constexpr float LandDepthStep = 0.2f;
    static constexpr float SkyDepth = 40.0f;
    static constexpr float SkyDepthStep = 0.01f;
    static constexpr float SunDepth = 49.5f;
    static constexpr float BackgroundDepth = 50.0f;

    // A sprite placed by Attach, with its picture's name.
    struct Placed {
        norv::String image;
        norv::TrackingPointer sprite;
    };

    explicit Decorations(DecorationList list = DecorationList());
    ~Decorations();
    Decorations(const Decorations&) = delete;
    Decorations& operator=(const Decorations&) = delete;

    // The decorations of a level file, read by the level loader, whose errors
    // pass through.
    static std::unique_ptr<Decorations> LoadFromLevel(const norv::FilesystemString& name);

    // Places everything under root, drawing the clouds from the engine's
    // generator.
    void Attach(norv::lib3d::node::Node* root);
    // The water moves, the clouds drift left and wrap around.
    void Update(float dt);

    // Null unless the water level was above 0 at Attach on a level that is
    // not underwater.
    Water* GetWater() const { return water_.get(); }
    norv::lib3d::node::Node* GetUnderwater() const;
    const norv::math::Vector3<float>& GetTint() const { return tint_; }
    // In the order they were placed: the background, the clouds, the records.
    const std::vector<std::unique_ptr<Placed>>& GetPlaced() const { return placed_; }
    std::size_t GetCloudCount() const { return clouds_.size(); }
    // Null once the scene deleted it.
    norv::lib3d::node::Sprite* GetCloud(std::size_t index) const;
    float GetCloudSpeed(std::size_t index) const { return clouds_[index].speed; }

private:
    struct Cloud {
        Placed* placed;
        float speed;
    };

    norv::lib3d::node::Sprite* Place(const norv::String& image, const norv::math::Vector3<float>& at, bool filtered);
    void PlaceBackground();
    void PlaceClouds();
    void PlaceRecord(const DecorationRecord& record);

    DecorationList list_;
    norv::lib3d::node::Node* root_ = nullptr;
    norv::math::Vector3<float> tint_{1, 1, 1};
    std::vector<std::unique_ptr<Placed>> placed_;
    std::vector<Cloud> clouds_;
    float land_depth_ = LandDepth;
    float sky_depth_ = SkyDepth;
    std::unique_ptr<Water> water_;
    norv::TrackingPointer underwater_;
};

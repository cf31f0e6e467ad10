#pragma once
// One achievement of a player: how the description file describes it, and
// whether the player has earned it. The achievements' own rules derive from
// it; what a derived class keeps beyond the mark travels in the profile
// through SaveExtra and LoadExtra.

#include <list>
#include <utility>

#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "quobble/kit/byte_stream.h"

class Level;
class TurnTracker;

// As "data/achievements/achievements.xml" gives it; an achievement the file
// does not name keeps these defaults.
struct AchievementDescription {
    static constexpr int AnyLevelType = -1;
    static constexpr int AnyLevelMode = -1;

    int index = 0;
    norv::WString title;
    norv::WString description;
    // A picture under "data/achievements/screen/", and the frame within it
    // when it is an atlas (empty for a plain picture).
    norv::String texture_source;
    norv::String texture_frame;
    // 0 day, 1 night, 2 underwater: a level's background type.
    int level_type = AnyLevelType;
    // LevelProfile::Standard or LevelProfile::Zen.
    int level_mode = AnyLevelMode;
    // Level file names in which the achievement never takes part.
    std::list<norv::String> excluded_levels;
};

class AchievementBase {
public:
    explicit AchievementBase(const norv::String& name) : name_(name) {}
    virtual ~AchievementBase() = default;
    AchievementBase(const AchievementBase&) = delete;
    AchievementBase& operator=(const AchievementBase&) = delete;

    // The level's notifications, for an achievement that takes part in the
    // running level and is not achieved yet.
    virtual void OnUpdate(Level&, float) {}
    virtual void OnTurn(Level&, const TurnTracker&) {}
    virtual void OnLevelStart(Level&) {}
    virtual void OnLevelEnd(Level&) {}

    // The sound, the mark and, during a level, a popup; achieved or not.
    void Unlock();
    // "data/achievements/achievement.scene" under the popup parent, showing
    // the title and the picture.
    norv::lib3d::node::Node* CreatePopup();

    // Written after the achieved mark and compared on load, so a record
    // another kind of achievement wrote is not taken for this one's.
    virtual int GetSaveCheck() const { return 0; }
    // What the achievement keeps beyond the mark, after its record; false
    // ends the profile's achievements.
    virtual bool LoadExtra(ByteStream& stream);
    virtual void SaveExtra(ByteStream& stream) const;

    // Its key in the description file and in the profile.
    const norv::String& GetName() const { return name_; }
    bool IsAchieved() const { return achieved_; }
    void SetAchieved(bool achieved) { achieved_ = achieved; }
    // Takes part in the running level: recomputed at every level start.
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // Where popups go; null while no level runs.
    norv::lib3d::node::Node* GetPopupParent() const { return popup_parent_; }
    void SetPopupParent(norv::lib3d::node::Node* parent) { popup_parent_ = parent; }
    const AchievementDescription& GetDescription() const { return description_; }
    void SetDescription(AchievementDescription description) { description_ = std::move(description); }

private:
    norv::String name_;
    bool achieved_ = false;
    bool active_ = true;
    norv::lib3d::node::Node* popup_parent_ = nullptr;
    AchievementDescription description_;
};

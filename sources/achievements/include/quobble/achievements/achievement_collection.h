#pragma once
// A player's 32 achievements in their fixed order, described by
// "data/achievements/achievements.xml", and their block of the profile file.
// The running level tells the current player's collection of its start,
// frames, turn ends and end; the collection hands each notification to the
// achievements that can still be earned there. Each achievement has a cheat
// code: "vruzo" and its name. Every player's profile keeps one (a program
// that links this room makes them for its players).

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "norv/lib3d/node/node.h"
#include "quobble/achievements/achievement_base.h"
#include "quobble/achievements/achievement_document.h"
#include "quobble/achievements/achievement_stack_view.h"
#include "quobble/kit/byte_stream.h"
#include "quobble/profiles/profile_achievements.h"

class CheatCode;
class Level;
class Player;
class TurnTracker;

class AchievementCollection : public ProfileAchievements {
public:
    // Reads the description file and registers the achievements in their
    // fixed order; the document's errors pass through.
    AchievementCollection();
    AchievementCollection(AchievementCollection&&) = delete;
    AchievementCollection& operator=(AchievementCollection&&) = delete;
    AchievementCollection(const AchievementCollection&) = delete;
    AchievementCollection& operator=(const AchievementCollection&) = delete;
    // Takes the codes out of the CheatManager.
    ~AchievementCollection() override;

    // The class's number is given at its first registration, the same in
    // every collection, so the map keeps registration order. The
    // achievement is described by the document and gets its cheat code.
    template <class T>
    T& Register(const norv::String& name, const AchievementDocument& document)
    {
        int& number = TypeNumber<T>();
        if (number < 0)
            number = NextTypeNumber();
        auto achievement = std::make_unique<T>(name);
        T& added = *achievement;
        Add(number, std::move(achievement), document);
        return added;
    }

    // The current player's collection's achievement of class T; null when
    // no player is loaded or the class was never registered.
    template <class T>
    static T* Get()
    {
        const int number = TypeNumber<T>();
        AchievementCollection* const current = Current();
        if (number < 0 || current == nullptr)
            return nullptr;
        return static_cast<T*>(current->FindType(number));
    }

    // The current player's collection, or null when no player is loaded.
    static AchievementCollection* Current();
    // A player's collection: this room makes every player's achievements.
    static AchievementCollection& Of(Player& player);
    static const AchievementCollection& Of(const Player& player);

    int GetCount() const { return static_cast<int>(achievements_.size()); }
    // In map order; null past the end.
    AchievementBase* GetAt(int n) const;
    // Null when no achievement has that name.
    AchievementBase* Find(const norv::String& name) const;

    // A level's scene root, where popups go, with a fresh popup stack; null
    // when the level goes.
    void SetViewParent(norv::lib3d::node::Node* parent);
    // Null while no level runs.
    AchievementStackView* GetStackView() const { return stack_view_.get(); }

    // The level's notifications. At the start each achievement takes part
    // when the level allows achievements, it is not achieved and the level
    // matches its type, mode and excluded files; the others reach only
    // those taking part.
    void OnLevelStart(Level& level);
    void OnUpdate(Level& level, float dt);
    void OnTurn(Level& level, const TurnTracker& turns);
    void OnLevelEnd(Level& level);

    // The count, then each achievement's record: name, achieved mark, check
    // value and extra data.
    void Save(ByteStream& stream) const override;
    // Records may come in any order. A name no achievement has, a check
    // value that is not the achievement's, extra data it refuses or a
    // stream that ends ends the block; what was read stays.
    void Load(ByteStream& stream) override;

private:
    template <class T>
    static int& TypeNumber()
    {
        static int number = -1;
        return number;
    }
    static int NextTypeNumber();

    void Add(int number, std::unique_ptr<AchievementBase> achievement, const AchievementDocument& document);
    // Takes this collection's codes out of the CheatManager that holds them.
    void RemoveCheats();
    AchievementBase* FindType(int number) const;
    // Calls the hook on each achievement taking part in the level.
    template <class Hook>
    void Dispatch(const Level& level, Hook hook);

    struct CheatBinding {
        int connection;
        CheatCode* code;
    };

    std::map<int, std::unique_ptr<AchievementBase>> achievements_;
    std::vector<CheatBinding> cheat_bindings_;
    // The CheatManager the codes went to: one made after a Reset does not
    // hold them.
    int cheat_manager_serial_ = -1;
    std::unique_ptr<AchievementStackView> stack_view_;
};

#pragma once
// What "quobble-tool level" prints: one line per event of the level, in the
// order the events happen, each with its frame, shapes numbered from 1 in
// the order the lines first mention them.

#include <string>
#include <unordered_map>
#include <vector>

#include "norv/core/basic_string.h"
#include "quobble/play/level_events.h"

class Fish;
class Level;
class Shape;

namespace quobble_tool {

class LevelPrinter : public LevelEvents {
public:
    // The frame the lines carry: 0 while the level loads and starts.
    void SetFrame(int frame) { frame_ = frame; }
    int GetFrame() const { return frame_; }
    // Nothing prints from now on: the level's teardown is no event of the run.
    void Mute() { muted_ = true; }
    // True once the level has ended, won or lost.
    bool Ended() const { return ended_; }

    // "cheat F CODE".
    void PrintCheat(const norv::String& code);
    // "tap-chain F X Y LENGTH", or "tap-chain F none" without a shape.
    void PrintTapChain(const Shape* shape, int length);
    // "state F ...", an "at F ..." line for each shape of the list and a
    // "fish-at F ..." line for each fish.
    void PrintState(Level& level);

    void OnShapeAdded(Shape& shape, const norv::String& from, float speed) override;
    void OnLinked(Shape& first, Shape& second) override;
    void OnUnlinked(Shape& first, Shape& second) override;
    void OnDeath(Shape& shape, DeathCause cause) override;
    void OnMelt(Shape& shape, int layers_left) override;
    void OnTap(float x, float y, TapResult result, Shape* shape) override;
    void OnCollect(Shape* picked, const std::vector<Shape*>& chain, int starred, int points, int score) override;
    void OnManaChanged(float mana) override;
    void OnTurn(TurnTracker& turns, int combo) override;
    void OnEffect(int effect) override;
    void OnEnd(bool won, EndCause cause) override;
    void OnBonus(Shape& monster, int score) override;
    void OnResult(bool won, int score, int best, int unlocked) override;
    void OnDecoration(const norv::String& image, const norv::math::Vector3<float>& at,
                      const norv::math::Vector3<float>& colour) override;
    void OnFishAdded(Fish& fish) override;
    void OnFishGone(Fish& fish) override;
    void OnFishTapped(float x, float y, Fish& fish) override;
    void OnTransfer(Shape& old_shape, Shape& new_shape) override;
    void OnExplode(Shape& bomb, int bolts) override;
    void OnStrike(Shape* source, Shape* target) override;
    // "tutorial F NAME", "hint F shown I SCENE", "hint F hidden I".
    void OnTutorial(const norv::String& name) override;
    void OnHintShown(int index, const norv::String& scene) override;
    void OnHintHidden(int index) override;

private:
    // The shape's number, given at its first mention.
    int Id(const Shape& shape);
    // The number, or "-" for none.
    std::string IdText(const Shape* shape);

    int frame_ = 0;
    bool muted_ = false;
    bool ended_ = false;
    std::unordered_map<const Shape*, int> ids_;
    int last_id_ = 0;
    // Fish are numbered apart from shapes, from 1 as they come.
    std::unordered_map<const Fish*, int> fish_ids_;
    int last_fish_id_ = 0;
    // A bomb numbered by its transfer line, not yet in the list.
    const Shape* announced_ = nullptr;
    float last_mana_ = 0;
};

} // namespace quobble_tool

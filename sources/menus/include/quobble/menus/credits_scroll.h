#pragma once
// The credits' self-scrolling: the text starts scrolled to its end, waits a
// second, then scrolls back to the top, speeding up, running steadily and
// slowing to a stop. A press of the left mouse button stops it for good, and
// the text can be dragged. Listens to the input while it exists.

#include "game/controls/scroll.h"
#include "norv/input/listener.h"
#include "norv/lib3d/node/node.h"

class CreditsScroll : public norv::input::Listener {
public:
    // Scrolls to the end at once, adds credits to the scroll, and starts
    // the scrolling in the game's animation player: speed 200 x scale,
    // speeding up and slowing down over 500 x scale each. Content no taller
    // than the scroll starts at 0 and stays there.
    CreditsScroll(game::controls::ScrollImpl& scroll, norv::lib3d::node::Node& credits, float scale);
    // Takes its scrolling out of the animation player.
    ~CreditsScroll() override;
    CreditsScroll(const CreditsScroll&) = delete;
    CreditsScroll& operator=(const CreditsScroll&) = delete;

    // A left press anywhere stops every credits scrolling; nothing is
    // marked handled.
    void on_event(norv::input::Event& event) override;

    float GetStart() const { return start_; }
    // Where the scrolling has put the text.
    float GetPosition() const { return position_; }

private:
    game::controls::ScrollImpl& scroll_;
    float start_ = 0;
    float position_ = 0;
};

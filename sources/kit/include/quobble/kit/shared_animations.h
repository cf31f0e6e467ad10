#pragma once
// The game's cache of ".anim" files: each name is read once, from "data/"
// plus the name, and every load hands out a copy of its own. Created on
// first use; Reset() forgets the cache.

#include <map>
#include <memory>

#include "norv/animate/animation.h"
#include "norv/core/basic_string.h"
#include "quobble/kit/game_singleton.h"

class SharedAnimations : public GameSingleton<SharedAnimations> {
public:
    // A new, unbound copy of the animation in "data/" + name. A file that is
    // missing or does not load throws norv::GluckBadResource naming it, and
    // is asked for again on the next load.
    std::unique_ptr<norv::animate::Animation> Load(const norv::String& name);

private:
    friend class GameSingleton<SharedAnimations>;
    SharedAnimations() = default;

    std::map<norv::String, norv::animate::Animation> cache_;
};

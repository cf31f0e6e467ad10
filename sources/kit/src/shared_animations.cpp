/*
 * Loads each animation from the data folder once, keeps it by name and hands out copies, so that
 * users do not share playback state.
 */
#include "quobble/kit/shared_animations.h"

#include "norv/animate/animation_file.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"

std::unique_ptr<norv::animate::Animation> SharedAnimations::Load(const norv::String& name)
{
    auto cached = cache_.find(name);
    if (cached == cache_.end()) {
        const norv::FilesystemString resource(norv::String("data/") + name, true);
        try {
            // A failed load stores nothing, so the next call tries again.
            cached = cache_.emplace(name, norv::animate::load_animation(resource)).first;
        } catch (const norv::Gluck& failure) {
            // The cause is logged here, as the new exception carries just the resource.
            norv::log_wrapped(failure);
            throw norv::GluckBadResource("SharedAnimations::Load", "Failed to load animation's resource", resource);
        }
    }
    return std::make_unique<norv::animate::Animation>(cached->second);
}

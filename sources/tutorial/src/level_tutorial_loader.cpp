/*
 * Loads a level's hint script and wires the resulting tutorial to its listeners. A missing script
 * gives null, and a broken one gives null after a log entry, while a fault in another resource
 * reaches the caller. Later hint reports go first to the level's own events and then to the
 * game-wide hooks, where those are set.
 */
#include "quobble/tutorial/level_tutorial_loader.h"

#include <string>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "quobble/kit/game_events.h"
#include "quobble/play/level.h"
#include "quobble/tutorial/tutorial.h"

namespace {

std::string text(const norv::String& string)
{
    return std::string(string.begin(), string.end());
}

// Both callbacks hold the level by reference, so it must outlive the tutorial's last report.
TutorialWatch level_watch(Level& level)
{
    TutorialWatch watch;
    watch.shown = [&level](int index, const norv::String& scene) {
        level.GetEvents().OnHintShown(index, scene);
        if (const auto& shown = GameEvents::Get().hint_shown)
            shown(index, text(scene));
    };
    watch.hidden = [&level](int index) {
        level.GetEvents().OnHintHidden(index);
        if (const auto& hidden = GameEvents::Get().hint_hidden)
            hidden(index);
    };
    return watch;
}

} // namespace

std::unique_ptr<LevelTutorial> LoadLevelTutorial(Level& level, const norv::String& name,
                                                 norv::lib3d::node::Node* root,
                                                 game::controls::ControlCollection& controls)
{
    std::unique_ptr<Tutorial> tutorial;
    try {
        tutorial = Tutorial::Load(name, root, controls);
    } catch (const norv::GluckBadResource& error) {
        // An error that names another file, such as the shared frame atlas, is no script fault and
        // goes on to the caller.
        if (!(error.get_resource() == Tutorial::ScriptName(name)))
            throw;
        norv::logs::log() << norv::logs::error << "data/tutorials/" << name << ".tutorial: " << error.get_what()
                          << "\n";
        return nullptr;
    }
    if (tutorial == nullptr)
        return nullptr;
    tutorial->SetWatch(level_watch(level));
    level.GetEvents().OnTutorial(name);
    if (const auto& loaded = GameEvents::Get().tutorial_loaded)
        loaded(text(name));
    return tutorial;
}

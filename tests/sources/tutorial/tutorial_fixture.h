#pragma once
// The tutorial scripts' tests: scripts and plain hint scenes written into the
// level's program folder, loaded over the field with a control collection of
// the test's own, checked with a turn tracker of no level, and every line the
// script reports kept in a log as the developer tool prints them.

#include <memory>
#include <string>

#include "level_fixture.h"
#include "quobble/kit/animation_player.h"
#include "quobble/tutorial/tutorial.h"
#include "quobble/tutorial/tutorial_frame_atlas.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace tutorial_testing {

using level_testing::Log;

// A "Hint" element: the scene "data/tutorials/NAME.scene", its attributes
// and its actions ("" for none).
inline std::string Hint(const std::string& scene, const std::string& attributes, const std::string& show,
                        const std::string& hide)
{
    std::string xml = "<Hint Scene=\"data/tutorials/" + scene + ".scene\" " + attributes + ">";
    if (!show.empty())
        xml += "<ShowAction " + show + "/>";
    if (!hide.empty())
        xml += "<HideAction " + hide + "/>";
    return xml + "</Hint>";
}

class TutorialFixture : public level_testing::LevelFixture {
protected:
    TutorialFixture()
    {
        for (const char* scene : {"a", "b", "c"})
            Write(std::string("data/tutorials/") + scene + ".scene", "<Scene><Node Name=\"Inside\"/></Scene>");
        // A bare box at (100, 200): 20 + 2 x 6 by 20 + 2 x 4.
        Write("data/tutorials/boxed.scene",
              "<Scene><Node Name=\"Holder\" Position=\"100 200 0\"><TutorialNode Name=\"Frame\"/></Node></Scene>");
        std::string atlas = "<Atlas>";
        for (const char* frame : {"fill", "cornerLB", "cornerLT", "cornerRB", "cornerRT", "sideB", "sideT", "sideR",
                                  "sideL", "arrow"})
            atlas += std::string("<Frame Name=\"") + frame + "\" Width=\"6\" Height=\"4\"/>";
        Write("data/tutorials/frame.atlas", atlas + "</Atlas>");
        TutorialFrameAtlas::Reset();
    }
    ~TutorialFixture() override
    {
        // The hints' scenes live under the field.
        tutorial_.reset();
        TutorialFrameAtlas::Reset();
    }

    // Loads "data/tutorials/NAME.tutorial" holding the hints.
    Tutorial& Script(const std::string& hints, const std::string& name = "script")
    {
        Write("data/tutorials/" + name + ".tutorial", "<Tutorial>" + hints + "</Tutorial>");
        tutorial_ = Tutorial::Load(name.c_str(), field(), controls_);
        EXPECT_NE(tutorial_, nullptr);
        tutorial_->SetWatch(Watch());
        return *tutorial_;
    }

    TutorialWatch Watch()
    {
        TutorialWatch watch;
        watch.shown = [this](int index, const norv::String& scene) {
            lines_.push_back("shown " + std::to_string(index) + " " + level_testing::text(scene));
        };
        watch.blocker = [this](float x, float y, float width, float height) {
            lines_.push_back("blocker " + game_animation_testing::text(x) + " " + game_animation_testing::text(y) +
                             " " + game_animation_testing::text(width) + " " +
                             game_animation_testing::text(height));
        };
        watch.hidden = [this](int index) { lines_.push_back("hidden " + std::to_string(index)); };
        watch.current = [this](int index) {
            lines_.push_back(index < 0 ? "current end" : "current " + std::to_string(index));
        };
        watch.finished = [this] { lines_.push_back("finished"); };
        return watch;
    }

    void Check(const TutorialLevelFacts& facts = {}) { tutorial_->CheckConditions(turns_, facts); }
    // The lines since the last call.
    Log Lines() { return std::exchange(lines_, Log()); }

    TutorialHint& HintAt(int index) const
    {
        auto hint = tutorial_->GetHints().begin();
        std::advance(hint, index);
        return **hint;
    }
    static bool Playing(const TutorialHint& hint, const char* animation)
    {
        return AnimationPlayer::Instance().Find(hint.GetScene(), norv::Atom(animation)) != nullptr;
    }

    TutorialNodeTypes node_types_;
    TurnTracker turns_{nullptr};
    game::controls::ControlCollection controls_;
    std::unique_ptr<Tutorial> tutorial_;
    Log lines_;
};

} // namespace tutorial_testing

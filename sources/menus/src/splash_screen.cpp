#include "quobble/menus/splash_screen.h"

#include <vector>

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "game/service_provider.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/resource/resource_manager.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* splash_screen_where = "SplashScreen::OnInitialized";
constexpr float fade_seconds = 2.0f;
constexpr float pause_seconds = 1.0f;
// Clicks before this are ignored, so a click meant for the window that
// opened the game does not skip the first logo.
constexpr double skip_after = 0.5;

const norv::Atom& SequenceName()
{
    static const norv::Atom name("SplashAnimation");
    return name;
}

// The pictures in showing order; the third only where the game has it.
std::vector<const char*> LogoPictures()
{
    std::vector<const char*> pictures{"data/splash/logo1", "data/splash/logo2"};
    if (norv::resource::open(norv::FilesystemString("data/splash/logo3.png", true)) != nullptr)
        pictures.push_back("data/splash/logo3");
    return pictures;
}

} // namespace

SplashScreen::SplashScreen() : sequence_(std::make_unique<SequenceAnimation>()) {}

SplashScreen::~SplashScreen()
{
    AnimationPlayer::Instance().Clear();
}

void SplashScreen::Update(double seconds)
{
    AnimationPlayer::Instance().Update(static_cast<float>(seconds));
    elapsed_ += seconds;
}

void SplashScreen::OnInitialized()
{
    using norv::lib3d::node::Sprite;
    game::ScreenSite& site = *GetSite();
    norv::lib3d::node::RootNode& root = *site.GetRootNode();
    norv::lib3d::node::Node& found = FindNode(root, "logo_prototype", true, splash_screen_where);
    auto* prototype = norv::lib3d::node::node_cast<Sprite>(&found);
    if (prototype == nullptr)
        throw norv::Gluck(splash_screen_where, "Node \"logo_prototype\" not found");

    std::vector<Sprite*> logos;
    for (const char* picture : LogoPictures()) {
        auto* logo = static_cast<Sprite*>(prototype->clone());
        root.add_child(logo, true);
        logo->set_texture(norv::FilesystemString(picture, true), false);
        logos.push_back(logo);
    }
    // Step i fades logo i in while logo i - 1 fades out, then pauses; the
    // last step only fades out, and its pause is none.
    const std::size_t count = logos.size();
    for (std::size_t i = 0; i <= count; ++i) {
        auto fades = std::make_unique<ParallelAnimation>(i < count ? logos[i] : logos[i - 1]);
        if (i >= 1)
            fades->Add(std::make_unique<FadeAnimation>(logos[i - 1], fade_seconds, FadeAnimation::FadeOut), true);
        if (i < count)
            fades->Add(std::make_unique<FadeAnimation>(logos[i], fade_seconds, FadeAnimation::FadeIn), true);
        sequence_->Append(std::move(fades));
        sequence_->Append(std::make_unique<DelayAnimation>(i < count ? pause_seconds : 0.0f));
    }
    sequence_->SetFinishCallback([this](BaseAnimation*) {
        GetSite()->GetServiceProvider().GetService<game::ScreenManager>()->ExitReplacing("Exit", false);
    });

    auto* button = game::controls::control_cast<game::controls::Button>(
        site.GetControls().FindControl(norv::Atom("ScreenButton")));
    if (button == nullptr)
        throw norv::Gluck(splash_screen_where, "Unable to find key Btn");
    button->GetButtonImpl().Click.connect([this](game::controls::Control*) { Skip(); });
    sequence_target_ = sequence_->GetTarget();
    AnimationPlayer::Instance().Add(sequence_target_, std::move(sequence_), SequenceName());
}

void SplashScreen::Skip()
{
    if (elapsed_ < skip_after)
        return;
    // Gone once the sequence has ended.
    auto* sequence =
        static_cast<SequenceAnimation*>(AnimationPlayer::Instance().Find(sequence_target_, SequenceName()));
    if (sequence == nullptr)
        return;
    const auto is_fade = [](const BaseAnimation* step) {
        return dynamic_cast<const ParallelAnimation*>(step) != nullptr;
    };
    for (const BaseAnimation* front = sequence->GetFront(); front != nullptr;) {
        // A fade step lasts as long as its fades; a group's own length is
        // not theirs.
        sequence->Update(is_fade(front) ? fade_seconds : front->GetDuration());
        front = sequence->GetFront();
        if (!is_fade(front))
            break;
    }
}

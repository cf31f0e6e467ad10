// One HUD frame in play, on the game screen's scene with a level of ten
// starred and twenty plain monsters (star goal ten): the score and mana
// counts running, 20 "+points" labels rising and swelling, and ten monsters
// flying into the monsters bar's ten slots with their trails, each playing
// its shrink and its own look. A frame advances the game's animation player
// by 1/64 s and draws the whole scene into the recording device. An
// iteration is 64 frames of a fresh level, started and given its counts,
// labels and flights beforehand (not timed); half way the counts are given
// new values, as play does. The "frame" counter is the time of one frame.
//
// Against it, in the same run, a bare loop on the same scene with the same
// nodes makes the same node writes directly (positions, scales,
// transparencies, visibility, texts and the same keyframe animations
// advanced the same way) and draws the same scene. Target: the HUD at most
// 1.5 times the bare loop.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "level_bench_stage.h"
#include "norv/animate/animation.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/render_context.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/easing.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/node_property.h"
#include "quobble/kit/quartic_in_out_easing.h"
#include "quobble/kit/shared_animations.h"
#include "quobble/play/born_shape.h"
#include "quobble/screen/gui_controller.h"
#include "quobble/screen/mana_bar.h"
#include "quobble/screen/monsters_bar.h"
#include "quobble/tutorial/stand_alone_level_services.h"
#include "recording_device.h"

namespace {

namespace node = norv::lib3d::node;
using Vector3 = norv::math::Vector3<float>;

constexpr float frame = 1.0f / 64;
constexpr int cycle = 64;
constexpr int label_count = 20;
constexpr int score_step = 12345;
constexpr float mana_step = 40;
// The HUD's own times.
constexpr float count_time = 0.5f;
constexpr float rise_time = 0.8f;
constexpr float swell_time = 0.2f;
constexpr float flight_time = 1.0f;

// The game screen's folder, its scene under a root, a level of the list on
// it with the real HUD, and the recording device; made once and kept to the
// process's end, as the game's singletons are.
class Stage {
public:
    static Stage& Get()
    {
        static Stage& stage = *new Stage;
        return stage;
    }

    // A fresh scene and level, its start's animations played out.
    void NewLevel()
    {
        level_.reset();
        AnimationPlayer::Instance().Clear();
        delete scene_;
        scene_ = node::create_from_resource(norv::Atom("game"), &root_,
                                            norv::FilesystemString("data/game/game.scene", true));
        LevelServices services = StandAloneLevelServices();
        services.make_hud = [](Level&, node::Node* root, const LevelParameters& parameters) {
            return std::unique_ptr<LevelHud>(std::make_unique<GUIController>(root, parameters));
        };
        level_ = Level::Load(std::move(services));
        level_->Start(scene_);
        // The context keeps a batch for every picture it has drawn: a new
        // scene draws into a new one, as a new game screen does.
        context_ = std::make_unique<norv::lib3d::RenderContext>();
        for (int i = 0; i < cycle; ++i)
            AnimationPlayer::Instance().Update(frame);
        Realise();
    }

    // The counts, the labels and the flights, as play starts them.
    void StartHud()
    {
        level_->AddScore(score_step);
        level_->AddMana(-mana_step);
        std::vector<Shape*> plain;
        std::vector<Shape*> starred;
        for (Shape* shape : level_->GetShapes())
            (dynamic_cast<BornShape*>(shape) != nullptr ? starred : plain).push_back(shape);
        for (int k = 0; k < label_count; ++k) {
            const std::vector<Shape*> chain{plain[k % plain.size()], plain[(k + 1) % plain.size()]};
            hud().ShowScore(chain, 100 + 150 * k);
        }
        for (Shape* monster : starred)
            hud().OnMonsterCollected(*monster);
    }

    void Draw() { device_.Draw(root_, *context_); }

    Level& level() { return *level_; }
    GUIController& hud() { return *static_cast<GUIController*>(level_->GetHud()); }
    node::Node& Find(const char* name) { return *scene_->find_node(norv::Atom(name), true); }

private:
    Stage()
    {
        Player& player = PlayerManager::InstanceWithoutFiles().GetCurrentPlayer();
        CurrentLevelProfile = &player.GetLevels().GetLevelProfile(1);
    }

    void Realise() { device_.Realise(root_, *context_); }

    level_bench::ProgramFolder folder_{QUOBBLE_HUD_BENCH_FOLDER};
    level_bench::Engine engine_;
    level_bench::RecordingDevice device_;
    node::RootNode root_{"root"};
    std::unique_ptr<norv::lib3d::RenderContext> context_;
    node::Node* scene_ = nullptr;
    std::unique_ptr<Level> level_;
};

// A frame's time as a counter: an iteration is one level's 64 frames.
void CountFrames(benchmark::State& state)
{
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * cycle),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels"] = label_count;
}

void BM_HudFrame(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    AnimationPlayer& player = AnimationPlayer::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        stage.NewLevel();
        stage.StartHud();
        state.ResumeTiming();
        for (int at = 0; at < cycle; ++at) {
            if (at == cycle / 2) {
                stage.level().AddScore(score_step);
                stage.level().AddMana(mana_step);
            }
            player.Update(frame);
            stage.Draw();
        }
    }
    CountFrames(state);
    state.counters["flights"] = stage.hud().GetMonstersBar().GetCollected();
    // What a level's frames end showing, the same on both sides.
    state.counters["score"] = stage.hud().GetShownScore();
    state.counters["mana"] = stage.hud().GetManaBar().GetShownMana();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);

// Time as the HUD's animations keep it: it stops at the end.
struct Clock {
    float time = 0;
    float duration;

    // The progress after one more frame.
    float Step()
    {
        time += frame;
        if (time > duration)
            time = duration;
        return time / duration;
    }
    bool Done() const { return !(duration > time); }
};

// A count shown on a label: from where it stands to a new value.
struct Count {
    Clock clock{0, count_time};
    float from = 0;
    float to = 0;

    void Restart(float shown, float value)
    {
        clock.time = 0;
        from = shown;
        to = value;
    }
};

// A "+points" label: the rise, then the swell and fade.
struct Label {
    node::Text* text;
    Vector3 start;
    float scale;
    float grown;
    Clock rise{0, rise_time};
    Clock swell{0, swell_time};
    bool swelling = false;
};

// A monster's flight into its slot, with its shrink and its look.
struct Flight {
    node::Node* clone;
    Vector3 start;
    Clock clock{0, flight_time};
    std::unique_ptr<norv::animate::Animation> shrink;
    std::unique_ptr<norv::animate::Animation> look;
};

// The same scene and nodes as the HUD's frame, their writes made directly.
class Bare {
public:
    explicit Bare(Stage& stage)
        : stage_(stage), score_label_(static_cast<node::Text&>(stage.Find("score_label"))),
          mana_label_(static_cast<node::Text&>(stage.Find("ManaLabel"))),
          slider_(static_cast<node::Sprite&>(stage.Find("ManaBarSlider")))
    {
        const float shown_mana = stage.hud().GetManaBar().GetShownMana();
        shown_score_ = stage.hud().GetShownScore();
        stage.StartHud();
        // The nodes stay; their animations go.
        AnimationPlayer::Instance().Clear();
        score_.Restart(static_cast<float>(shown_score_), static_cast<float>(shown_score_ + score_step));
        mana_.Restart(shown_mana, shown_mana - mana_step);
        highlight_ = SharedAnimations::Instance().Load("game/mana_highlight.anim");
        highlight_->bind(slider_, false);
        TakeLabels();
        TakeFlights();
    }

    void HalfWay()
    {
        score_.Restart(static_cast<float>(shown_score_), static_cast<float>(shown_score_ + score_step));
        mana_.Restart(shown_mana_, shown_mana_ + mana_step);
    }

    int GetShownScore() const { return shown_score_; }
    float GetShownMana() const { return shown_mana_; }

    void Step()
    {
        StepCounts();
        for (Label& label : labels_)
            StepLabel(label);
        for (Flight& flight : flights_)
            StepFlight(flight);
    }

private:
    void TakeLabels()
    {
        const node::Node& original = stage_.Find("added_score");
        for (node::Node* child : original.get_parent()->get_children()) {
            if (child == &original || child->get_name() != original.get_name())
                continue;
            const float scale = child->get_scale().x;
            labels_.push_back({static_cast<node::Text*>(child), child->get_position(), scale, 0});
        }
        for (int k = 0; k < label_count; ++k)
            labels_[k].grown = static_cast<float>(100 + 150 * k) / 250 + 1.0f;
    }

    // The slots' clones in collection order, which is the level's order of
    // its starred monsters; each plays a copy of its monster's look.
    void TakeFlights()
    {
        std::vector<const Character*> starred;
        for (const Shape* shape : stage_.level().GetShapes()) {
            if (dynamic_cast<const BornShape*>(shape) != nullptr)
                starred.push_back(static_cast<const Character*>(shape));
        }
        const std::vector<node::Sprite*>& icons = stage_.hud().GetMonstersBar().GetIcons();
        for (std::size_t i = 0; i < icons.size(); ++i) {
            node::Node* clone = icons[i]->get_children().back();
            Flight flight{clone, clone->get_position(), {0, flight_time}, nullptr, nullptr};
            flight.shrink = SharedAnimations::Instance().Load("monsters/monster_reduce.anim");
            flight.shrink->bind(*clone, false);
            flight.look = std::make_unique<norv::animate::Animation>(*starred[i]->GetCreatureAnimation());
            flight.look->bind(*clone, false);
            flights_.push_back(std::move(flight));
        }
    }

    void StepCounts()
    {
        if (!score_.clock.Done()) {
            const double progress = std::sin(easing_pi * score_.clock.Step() / 2);
            const int value = static_cast<int>(score_.from + (score_.to - score_.from) * progress);
            if (value != shown_score_) {
                shown_score_ = value;
                score_label_.set_text(FormatNumber(value), false);
            }
        }
        if (!mana_.clock.Done()) {
            shown_mana_ = mana_.from + (mana_.to - mana_.from) * mana_.clock.Step();
            mana_label_.set_text(norv::String().append_int(static_cast<int>(shown_mana_)) += "/100", false);
            slider_.set_scale({shown_mana_ / 100, 1, 1});
        }
        if (highlight_->get_time() < highlight_->get_length())
            highlight_->advance(frame);
    }

    static void StepLabel(Label& label)
    {
        node::Text& text = *label.text;
        if (!label.swelling) {
            const float progress = label.rise.Step();
            text.set_position(label.start + Vector3{0, 20, 0} * progress);
            label.swelling = label.rise.Done();
            return;
        }
        if (label.swell.Done())
            return;
        if (label.swell.time == 0)
            text.set_visible(true);
        const float progress = label.swell.Step();
        const float scale = label.scale + (label.grown - label.scale) * progress;
        text.set_scale({scale, scale, scale});
        ChangeIfDifferent(text, TransparencyName(), progress);
        if (label.swell.Done())
            text.set_visible(false);
    }

    void StepFlight(Flight& flight)
    {
        if (!flight.clock.Done()) {
            const float progress = quartic_.Evaluate(flight.clock.Step());
            flight.clone->set_position(flight.start + (Vector3{0, 0, -0.1f} - flight.start) * progress);
            flight.shrink->advance(frame);
        }
        flight.look->advance_looped(frame);
    }

    Stage& stage_;
    node::Text& score_label_;
    node::Text& mana_label_;
    node::Sprite& slider_;
    int shown_score_ = 0;
    float shown_mana_ = 0;
    Count score_;
    Count mana_;
    std::unique_ptr<norv::animate::Animation> highlight_;
    std::vector<Label> labels_;
    std::vector<Flight> flights_;
    const QuarticInOutEasing quartic_;
};

void BM_BareHudFrame(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    std::unique_ptr<Bare> bare;
    for (auto _ : state) {
        state.PauseTiming();
        bare.reset();
        stage.NewLevel();
        bare = std::make_unique<Bare>(stage);
        state.ResumeTiming();
        for (int at = 0; at < cycle; ++at) {
            if (at == cycle / 2)
                bare->HalfWay();
            bare->Step();
            stage.Draw();
        }
    }
    CountFrames(state);
    state.counters["score"] = bare->GetShownScore();
    state.counters["mana"] = bare->GetShownMana();
}
BENCHMARK(BM_BareHudFrame)->Unit(benchmark::kMillisecond);

} // namespace

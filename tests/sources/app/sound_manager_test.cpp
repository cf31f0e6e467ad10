/*
 * Checks which sounds the game's sound manager makes, plays and reports, and at what volume. The
 * fixture gives it a recording hardware and installs it behind GameSound, so a test can play
 * through either one and then read the channels made, the calls on them and the GameEvents
 * reports. Music is read only after the manager has been stepped with update. The last test runs
 * on the engine's own hardware instead, where opening a sound can fail.
 */
#include "quobble/app/sound_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/noise/recording_hardware.h"
#include "norv/noise/sound_content.h"
#include "norv/noise/sound_rig.h"
#include "quobble/kit/game_events.h"
#include "quobble/play/turn_record.h"

namespace {

using norv::testing_support::RecordingChannel;
using norv::testing_support::RecordingHardware;
using norv::testing_support::samples16;
using norv::testing_support::Wav;

using Calls = std::vector<std::string>;

constexpr double frame = 1.0 / 64;

// Listens to the game's effect and music reports while it lives.
class GameEventsLog {
public:
    GameEventsLog()
    {
        GameEvents::Get().effect_played = [this](int number) { effects.push_back(number); };
        GameEvents::Get().music_requested = [this](const std::string& name) { music.push_back(name); };
    }
    // The hooks hold this object's address, so the reports are cleared before it goes.
    ~GameEventsLog() { GameEvents::Get() = GameEvents(); }

    std::vector<int> effects;
    std::vector<std::string> music;
};

// The game sound on a recording hardware, made fresh for each test and
// installed as the application installs it.
class SoundManagerTest : public testing::Test {
protected:
    // Members are built before this body, so the manager made here finds the recording hardware in
    // place. The destructor drops it while that hardware still stands.
    SoundManagerTest() { GameSound::Install(sound()); }
    ~SoundManagerTest() override { SoundManager::Reset(); }

    SoundManager& sound() { return SoundManager::Instance(); }
    RecordingChannel& music_channel() { return *hardware.streaming; }
    // The music player applies its volume on its next update.
    double music_volume()
    {
        // Each call moves the sound on by one frame, so reading the volume is itself a step.
        sound().update(frame);
        return music_channel().volumes.back();
    }

    norv::testing_support::SoundContent content;
    norv::noise::hard::HardwareManager::Creator list;
    RecordingHardware hardware;
    GameEventsLog events;
};

// The place in the list is the effect's number, so the order matters: 2 is bubble_pop, 3
// group_removed, 8 monster_collected and 11 power_up.
const char* const effect_names[] = {
    "data/sounds/button_click",    "data/sounds/achievement_unlock", "data/sounds/bubble_pop",
    "data/sounds/group_removed",   "data/sounds/ice_meltdown",       "data/sounds/level_complete",
    "data/sounds/level_lost",      "data/sounds/lightning_strike",   "data/sounds/monster_collected",
    "data/sounds/monster_evolved", "data/sounds/monster_died",       "data/sounds/power_up",
    "data/sounds/remove_failed",
};

TEST_F(SoundManagerTest, EachEffectGetsItsOwn2DChannelOnItsFirstPlay)
{
    sound().effects_volume = 0.5f;
    for (int number = 0; number < 13; ++number) {
        GameSound::Play(number);
        ASSERT_EQ(hardware.statics.size(), static_cast<std::size_t>(number + 1));
        EXPECT_EQ(hardware.statics.back().name, effect_names[number]);
        EXPECT_EQ(hardware.statics.back().type, norv::Atom("2D"));
    }
    // Played again, each keeps its channel and is set up again before playing.
    sound().effects_volume = 0.25f;
    // Played backwards, so a channel must be found by its number and not by being made last. The
    // new volume reaches a channel only when it is played again.
    for (int number = 12; number >= 0; --number)
        GameSound::Play(number);
    EXPECT_EQ(hardware.statics.size(), 13u);
    for (const RecordingHardware::StaticChannel& made : hardware.statics)
        EXPECT_EQ(made.channel->calls, (Calls{"Loop 0", "Volume 0.5", "play", "Loop 0", "Volume 0.25", "play"}))
            << made.name;

    std::vector<int> expected;
    for (int number = 0; number < 13; ++number)
        expected.push_back(number);
    for (int number = 12; number >= 0; --number)
        expected.push_back(number);
    EXPECT_EQ(events.effects, expected);
}

TEST_F(SoundManagerTest, ASoundByNameUsesTheEffectsChannel)
{
    // The name is that of effect 2, so both plays land on one channel, which records two full
    // rounds of calls. The extra name belongs to no effect and gets a channel of its own.
    sound().PlaySound("data/sounds/bubble_pop");
    sound().PlayEffect(GameSound::BubblePop);
    sound().PlaySound("data/sounds/extra");
    ASSERT_EQ(hardware.statics.size(), 2u);
    EXPECT_EQ(hardware.statics[0].channel->calls, (Calls{"Loop 0", "Volume 1", "play", "Loop 0", "Volume 1", "play"}));
    EXPECT_EQ(hardware.statics[1].name, "data/sounds/extra");
    // Only effects played by number are reported.
    EXPECT_EQ(events.effects, std::vector<int>{GameSound::BubblePop});
}

TEST_F(SoundManagerTest, WithEffectsOffNothingIsMadeOrPlayed)
{
    // One effect played before the switch gives a mark to compare with: afterwards numbers, names
    // and a turn's effects add no channel, no call and no report.
    sound().PlayEffect(GameSound::PowerUp);
    sound().effects_on = false;
    for (int number = 0; number < 13; ++number)
        sound().PlayEffect(number);
    sound().PlaySound("data/sounds/extra");
    TurnRecord turn;
    turn.monsters_collected = 1;
    for (int effect : TurnEffects(turn))
        sound().PlayEffect(effect);

    ASSERT_EQ(hardware.statics.size(), 1u);
    EXPECT_EQ(hardware.statics[0].channel->calls, (Calls{"Loop 0", "Volume 1", "play"}));
    EXPECT_EQ(events.effects, std::vector<int>{GameSound::PowerUp});
}

TEST_F(SoundManagerTest, NumbersOutsideTheEffectsPlayNothing)
{
    // The numbers run from 0 to 12, so -1 and 13 are the nearest outside at each end. Both ways of
    // playing drop them before a channel is made or a report sent.
    for (const int number : {-1, 13, 1000}) {
        sound().PlayEffect(number);
        GameSound::Play(number);
    }
    EXPECT_TRUE(hardware.statics.empty());
    EXPECT_TRUE(events.effects.empty());
}

// The colour is the same in each entry, so the cases below differ only by ice and bubble.
RemovedShapeEntry removed(bool frozen, bool bubble)
{
    RemovedShapeEntry entry;
    entry.colour_index = 2;
    entry.frozen = frozen;
    entry.bubble = bubble;
    return entry;
}

TEST_F(SoundManagerTest, ATurnPlaysItsEffectsInOrder)
{
    struct Case {
        const char* what;
        TurnRecord turn;
        std::vector<int> expected;
    };
    const RemovedShapeEntry plain = removed(false, false);
    const RemovedShapeEntry ice = removed(true, false);
    const RemovedShapeEntry bubble = removed(false, true);
    // Monsters collected give 8, one born 9, a bottle 11, once each however many there were: 3
    // collected, 1 born and 2 bottles still give {8, 9, 11, 3}. Then come the shapes removed: any
    // bubble gives 2 and any ice 4, bubble first whatever the list's order, so {plain, ice,
    // bubble} gives {2, 4}. Only with neither is it 3, even when the list is empty, as for the
    // bomb.
    const Case cases[] = {
        {"monsters collected and born, a bottle", {3, 1, 2, 0, {}, {plain}}, {8, 9, 11, 3}},
        {"one monster collected", {1, 0, 0, 0, {}, {plain, plain}}, {8, 3}},
        {"a monster born", {0, 1, 0, 0, {}, {plain}}, {9, 3}},
        {"a bottle only", {0, 0, 1, 0, {}, {}}, {11, 3}},
        {"ice listed before a bubble", {0, 0, 0, 0, {}, {plain, ice, bubble}}, {2, 4}},
        {"one shape iced in a bubble", {0, 0, 0, 0, {}, {removed(true, true)}}, {2, 4}},
        {"a bubble", {1, 0, 0, 0, {}, {bubble, plain}}, {8, 2}},
        {"ice", {0, 0, 0, 0, {}, {ice}}, {4}},
        {"plain shapes", {0, 0, 0, 0, {}, {plain, plain, plain}}, {3}},
        {"a bomb and nothing listed", {0, 0, 0, 1, {}, {}}, {3}},
    };
    for (const Case& c : cases) {
        events.effects.clear();
        for (int effect : TurnEffects(c.turn))
            sound().PlayEffect(effect);
        EXPECT_EQ(events.effects, c.expected) << c.what;
    }
}

TEST_F(SoundManagerTest, TheThemesAreAskedOfTheMusicPlayerByName)
{
    // The files differ in length, 3 and 5 samples, so the lengths the channel records tell which
    // theme was played.
    content.files["data/music/main_theme.wav"] = Wav().data(samples16({1, 1, 1})).bytes();
    content.files["data/music/danger_theme.wav"] = Wav().data(samples16({2, 2, 2, 2, 2})).bytes();
    sound().PlayMainTheme();
    sound().update(frame);
    EXPECT_EQ(music_channel().played, std::vector<int>{3});
    sound().PlayDangerTheme();
    // The change of theme may take many frames. 200 of them at 1/64 s, a little over 3 s, is the
    // limit, so a theme that never comes fails the test instead of hanging it.
    for (int i = 0; i < 200 && music_channel().played.size() < 2; ++i)
        sound().update(frame);
    EXPECT_EQ(music_channel().played, (std::vector<int>{3, 5}));
    // Asked even while the music is off, with the name as given.
    sound().music_on = false;
    sound().PlayMusic("data/music/Other");
    EXPECT_EQ(events.music,
              (std::vector<std::string>{"data/music/main_theme", "data/music/danger_theme", "data/music/Other"}));
}

TEST_F(SoundManagerTest, TheMusicIsSilentWhileOffOrPaused)
{
    sound().music_volume = 0.75f;
    sound().PlayMainTheme();
    EXPECT_EQ(music_volume(), 0.75);
    sound().SetMusicEnabled(false);
    EXPECT_FALSE(sound().music_on);
    EXPECT_EQ(music_volume(), 0.0);
    sound().SetMusicEnabled(true);
    EXPECT_EQ(music_volume(), 0.75);

    // The window goes inactive, then comes back.
    sound().pause_count = 1;
    // Called to work out the volume anew from the switch and the pause count, so even true gives 0
    // while the count is 1.
    sound().SetMusicEnabled(true);
    EXPECT_EQ(music_volume(), 0.0);
    sound().pause_count = 0;
    sound().SetMusicEnabled(true);
    EXPECT_EQ(music_volume(), 0.75);
}

TEST_F(SoundManagerTest, MusicAskedForWhilePausedSoundsAtTheMusicVolume)
{
    sound().music_volume = 0.75f;
    sound().pause_count = 1;
    sound().SetMusicEnabled(true);
    EXPECT_EQ(music_volume(), 0.0);
    // Asking for music sets the volume by the switch alone: a pause count of 1 does not hold it at
    // 0, while music_on being false does.
    sound().PlayDangerTheme();
    EXPECT_EQ(music_volume(), 0.75);
    // With the music off it stays silent.
    sound().music_on = false;
    sound().PlayMainTheme();
    EXPECT_EQ(music_volume(), 0.0);
}

TEST_F(SoundManagerTest, TheRoomsSoundThroughTheInstalledManagerUntilItGoes)
{
    GameSound::Play(GameSound::BubblePop);
    GameSound::Instance().PlayDangerTheme();
    EXPECT_EQ(&GameSound::Instance(), &sound());
    ASSERT_EQ(hardware.statics.size(), 1u);

    // Gone, it leaves the silent sound, which makes no manager.
    SoundManager::Reset();
    GameSound::Play(GameSound::PowerUp);
    GameSound::Instance().PlayMainTheme();
    EXPECT_FALSE(SoundManager::Exists());
    EXPECT_EQ(hardware.statics.size(), 1u);
    EXPECT_EQ(events.effects, std::vector<int>{GameSound::BubblePop});
    EXPECT_EQ(events.music, std::vector<std::string>{"data/music/danger_theme"});
}

// On the engine's own hardware: a sound that cannot be opened throws out of
// the play and leaves nothing kept, so a later play asks again.
TEST(SoundManager, AnEffectThatCannotBeOpenedThrowsUntilItCan)
{
    norv::testing_support::SoundRig rig;
    GameSound::Install(SoundManager::Instance());
    EXPECT_THROW(GameSound::Play(GameSound::LevelComplete), norv::GluckBadResource);
    rig.content.files["data/sounds/level_complete.wav"] = Wav().data(samples16({700, 700})).bytes();
    GameSound::Play(GameSound::LevelComplete);
    EXPECT_EQ(rig.step(1)[0], 700);
    // Drops the manager while the rig is still there, as the rig goes at the end of the scope.
    SoundManager::Reset();
}

} // namespace

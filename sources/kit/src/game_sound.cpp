/*
 * Gives callers one current sound player. Until one is installed they get a silent stand-by, so
 * they need no null check.
 */
#include "quobble/kit/game_sound.h"

GameSound::~GameSound()
{
    // Another player may have been installed since, and that one must stay.
    if (installed_ == this)
        installed_ = nullptr;
}

GameSound& GameSound::Instance()
{
    // Holds nothing the engine made, so it may go at exit.
    static GameSound silent;
    return installed_ != nullptr ? *installed_ : silent;
}

void GameSound::Install(GameSound& sound) { installed_ = &sound; }

void GameSound::PlayEffect(int) {}

void GameSound::PlaySound(const norv::String&) {}

void GameSound::PlayMusic(const norv::String&) {}

void GameSound::PlayMainTheme() { PlayMusic("data/music/main_theme"); }

void GameSound::PlayDangerTheme() { PlayMusic("data/music/danger_theme"); }

void GameSound::SetMusicEnabled(bool on) { music_on = on; }

/*
 * Closes a move and ends a level. OnMoveEnd runs the steps due after a move, grows the parameters
 * and checks the star goal, while GameOver and Finish both lead into End, which acts only while
 * finished_ is unset. ReportResult reads finished_ and lost_ as End left them, so it belongs after
 * End.
 */
#include "quobble/kit/animation_player.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/level.h"
#include "quobble/play/level_end_animation.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/player_manager.h"

void Level::OnMoveEnd(TurnTracker& turns)
{
    MakeFish(turns.GetTurnCount());
    if (!parameters_.lightning_disabled && parameters_.background != LevelParameters::NightBackground &&
        GetScore() > next_bomb_score_)
        MakeBomb(turns);
    // Comes after MakeFish and MakeBomb, so both still see the parameters from before this move's
    // growth.
    parameters_.Grow();
    idle_time_ = 0;
    if (IsStarGoalReached()) {
        Finish(LevelEvents::EndCause::Goal);
        for (Shape* shape : shapes_)
            shape->OnLevelFinished();
    }
    if (tutorial_ != nullptr)
        tutorial_->CheckConditions(turns);
    for (int effect : TurnEffects(turns.GetCurrent()))
        PlayEffect(effect);
    services_.achievements->OnTurn(*this, turns);
}

void Level::GameOver(LevelEvents::EndCause cause)
{
    End(false, cause);
}

void Level::Finish(LevelEvents::EndCause cause)
{
    End(true, cause);
}

void Level::End(bool won, LevelEvents::EndCause cause)
{
    // The first ending wins: a loss that follows a win changes no flag and sends no event.
    if (finished_)
        return;
    running_ = false;
    finished_ = true;
    lost_ = !won;
    // The flags are set by now, so a listener already sees a finished level.
    events_->OnEnd(won, cause);
    if (tutorial_ != nullptr && tutorial_->IsHintShown()) {
        tutorial_->HideHint();
        tutorial_->MarkFinished();
    }
    services_.achievements->OnLevelEnd(*this);
    PlayEffect(won ? GameSound::LevelComplete : GameSound::LevelLost);
    if (won)
        AnimationPlayer::Instance().Add(this, LevelEndAnimation::Won(*this), "FinishAnimation");
    else
        AnimationPlayer::Instance().Add(this, LevelEndAnimation::Lost(*this), "GameoverAnimation");
}

void Level::ReportResult()
{
    const bool won = finished_ && !lost_;
    int best = profile_ != nullptr ? profile_->score : 0;
    int unlocked = 0;
    // A Zen level records its score even when lost; other modes need a win.
    if (profile_ != nullptr && (won || profile_->mode == LevelProfile::Zen)) {
        LevelManager& levels = PlayerManager::Instance().GetCurrentPlayer().GetLevels();
        // The player's own entry, which the chosen profile normally is.
        if (levels.HasLevel(profile_->number, profile_->mode)) {
            LevelProfile& entry = levels.GetLevelProfile(profile_->number, profile_->mode);
            if (const LevelProfile* next = levels.RecordScore(entry, GetScore()))
                unlocked = next->number;
            // Read after RecordScore, so the reported best takes this result into account.
            best = entry.score;
        }
    }
    events_->OnResult(won, GetScore(), best, unlocked);
    if (services_.show_result)
        services_.show_result(GetScore(), won);
}

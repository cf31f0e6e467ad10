#pragma once
// The two windows that end a level on the game screen: the won window with
// the turns, the best combo, the points earned and the player's total, and
// the game-over window. Each slides in, and its buttons lead to the menu,
// the Store, the next level, a new try, or once, after the last Standard
// level is first completed, to the game-complete screen.

#include <memory>

#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/text.h"

class BaseAnimation;
class Level;

namespace game {
class ScreenManager;
class ScreenSite;
} // namespace game

class FinishWindow {
public:
    // Connects the six buttons and finds the windows and their labels:
    // throws norv::Gluck ("FinishWindow::FinishWindow", "Unable to find key "
    // + name) for a missing button, and names a missing window or label
    // node.
    explicit FinishWindow(game::ScreenSite& site);
    ~FinishWindow();
    FinishWindow(const FinishWindow&) = delete;
    FinishWindow& operator=(const FinishWindow&) = delete;

    // The turns a finish window shows: the finished ones and the one under
    // way.
    static int ShownTurns(Level& level);

    void ShowWon(int score, Level& level);
    void ShowGameOver(int score, Level& level);

    void OnBack();
    void OnStore();
    void OnContinue();
    void OnRestart();

    // Advanced by the game screen every frame; null when none runs.
    std::unique_ptr<BaseAnimation>& GetAnimation() { return animation_; }
    norv::lib3d::node::Node* GetWindow() const { return window_; }
    bool IsWon() const { return won_; }

private:
    struct Labels {
        norv::lib3d::node::Text* turns;
        norv::lib3d::node::Text* max_combo;
        norv::lib3d::node::Text* earned;
    };

    // A button answers only while its own window is the one shown: a
    // hidden window's buttons would otherwise act on nothing, or on the
    // other window.
    void BindButton(const char* name, bool of_won_window, void (FinishWindow::*handler)());
    void Show(bool won, int score, Level& level);
    // Slides the window out to the left or right; then runs the step.
    void SlideOut(bool to_the_right, void (FinishWindow::*step)());
    void GoBack();
    void GoRestart();
    void GoNext();
    bool TryGameComplete();
    game::ScreenManager& GetScreenManager() const;

    game::ScreenSite& site_;
    Level* level_ = nullptr;
    std::unique_ptr<BaseAnimation> animation_;
    norv::lib3d::node::Node* window_ = nullptr;
    bool won_ = false;

    norv::lib3d::node::Node* won_window_ = nullptr;
    norv::lib3d::node::Node* game_over_window_ = nullptr;
    Labels won_labels_{};
    norv::lib3d::node::Text* total_score_ = nullptr;
    Labels game_over_labels_{};
};

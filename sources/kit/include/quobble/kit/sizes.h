#pragma once
// The sizes the game is laid out by: the game screen, the game field, and
// the scale from the 960-pixel reference width to the field. They come from
// "data/default.camera" and the optional "data/sizes.xml".

#include <functional>
#include <utility>

#include "quobble/kit/game_singleton.h"

// Made on first use, reading both files (again after a Reset); a missing
// camera file, or a size or offset that is missing, not a finite number or
// (for sizes) not above 0, throws norv::GluckBadResource naming the file.
class Sizes : public GameSingleton<Sizes> {
public:
    // Game-field width / 960.
    float GetScale() const { return scale_; }
    // How much taller the field is than a 3:2 field.
    float GetVerticalOffset() const { return vertical_offset_; }
    // The field's offset inside the game screen as the sizes file gives it.
    float GetFieldOffsetXSetting() const { return field_offset_x_; }
    // The field's offset inside a window of that width: the setting while the
    // game screen fits the width, 0 once the screen is wider. The mouse is
    // mapped into the field by it.
    float GetFieldOffsetX(unsigned window_width) const;
    // The same for the game definition's window (0 wide before it is read).
    float GetFieldOffsetX() const;

    // The game definition's "Window" size, as the application gives it while
    // it lives; 0 by 0 without one (and before the definition is read).
    struct WindowSize {
        unsigned width = 0;
        unsigned height = 0;
    };
    static WindowSize GetWindowSize() { return window_source_ ? window_source_() : WindowSize{}; }
    static void SetWindowSource(std::function<WindowSize()> source) { window_source_ = std::move(source); }
    float GetGameScreenWidth() const { return game_screen_width_; }
    float GetGameScreenHeight() const { return game_screen_height_; }
    float GetGameFieldWidth() const { return game_field_width_; }
    float GetGameFieldHeight() const { return game_field_height_; }
    float GetBackgroundCoefficient() const { return background_coefficient_; }

private:
    friend class GameSingleton<Sizes>;

    Sizes();
    void SetField(float width, float height);
    void ReadCamera();
    void ReadSizes();

    float scale_ = 1.0f;
    float vertical_offset_ = 0.0f;
    float field_offset_x_ = 0.0f;
    float game_screen_width_ = 960.0f;
    float game_screen_height_ = 640.0f;
    float game_field_width_ = 0.0f;
    float game_field_height_ = 0.0f;
    float background_coefficient_ = 1.0f;

    static inline std::function<WindowSize()> window_source_;
};

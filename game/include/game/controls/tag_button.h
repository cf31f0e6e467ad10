#pragma once
// The "TagButton" control: a sliding-puzzle tile. Dragged towards a
// neighbouring cell that holds a tile, it pushes that tile the other way; let
// go beyond a quarter cell it slides on into the cell, else back. The game
// supplies the grid; the tile's node is its bound node and the cell size is
// the size of its set rectangle.

#include "game/controls/standalone_control.h"
#include "game/signal.h"
#include "norv/math/vector2.h"

namespace game::controls {

class TagButton;

class TagGrid {
public:
    // The tile at the cell that may be displaced, or null.
    virtual TagButton* TileAt(int column, int row) = 0;
    virtual void TileMoved(int from_column, int from_row, int to_column, int to_row) = 0;

protected:
    ~TagGrid() = default;
};

class TagButton : public StandaloneControl {
public:
    // Directions: towards row - 1 (up on the screen), row + 1 (down),
    // column + 1 (right), column - 1 (left).
    static constexpr int none = -1;
    static constexpr int up = 0;
    static constexpr int down = 1;
    static constexpr int right = 2;
    static constexpr int left = 3;

    static const norv::Atom& TypeName();
    const norv::Atom& GetTypeName() const override { return TypeName(); }

    // Slides the let-go tile, and places both tiles while a direction is set.
    void Update(double dt) override;

    void SetCell(int column, int row);
    void SetGrid(TagGrid* grid) { grid_ = grid; }
    void SetDragThreshold(int threshold) { drag_threshold_ = threshold; }
    void SetSlideSpeed(int speed) { slide_speed_ = speed; }
    int GetDirection() const { return direction_; }
    const norv::math::Vector2<float>& GetBase() const { return base_; }
    const norv::math::Vector2<float>& GetCurrent() const { return current_; }

    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnMove(const Position& position) override;

    Signal<void(Control*)> Moved;
    Signal<void(Control*)> Click;
    Signal<void(Control*)> MoveStarted;
    Signal<void(Control*)> Settled;

private:
    void ChooseDirection(float dx, float dy);
    void Follow(float dx, float dy);
    void PlaceNode(const norv::math::Vector2<float>& at);
    void FinishSlide();
    float CellAlong(int direction) const;
    // The cell next to this one in the direction.
    int NeighbourColumn(int direction) const;
    int NeighbourRow(int direction) const;
    norv::math::Vector2<float> NodePosition() const;

    int column_ = 0;
    int row_ = 0;
    TagGrid* grid_ = nullptr;
    int drag_threshold_ = 0;
    int slide_speed_ = 0;
    Position press_point_;
    norv::math::Vector2<float> base_;
    norv::math::Vector2<float> current_;
    norv::math::Vector2<float> target_;
    int direction_ = none;
    int chosen_ = none;
    TagButton* displaced_ = nullptr;
    bool sliding_ = false;
};

} // namespace game::controls

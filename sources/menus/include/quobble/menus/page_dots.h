#pragma once
// The dots of a paged screen's scroll: one per page, each a button that
// turns to its page, "DotActive" gliding to the page shown ("DotAnimation"),
// and the arrows "ButtonLeft" and "ButtonRight" beside the row. The level
// map and the achievements share them.

#include <vector>

#include "norv/lib3d/node/node.h"

namespace game {
class ScreenSite;
namespace controls {
class ScrollImpl;
}
} // namespace game

class PageDots {
public:
    // Finds "Dot" and "DotActive" below the screen's root; a missing one
    // throws norv::Gluck (where, "Node \"NAME\" not found"). With one page
    // both are hidden. With more, "Dot" is page 0's dot and each later
    // page gets a duplicate, the row centred on the field, and the arrows'
    // nodes are shown at its ends (a missing one throws as above).
    PageDots(game::ScreenSite& site, game::controls::ScrollImpl& scroll, int page_count, const char* where);

    int GetPageCount() const { return page_count_; }
    // Where the page's dot lies (x from the camera's centre).
    norv::math::Vector3<float> GetPosition(int page) const;
    norv::lib3d::node::Node& GetActive() const { return *active_; }
    // Where "DotActive" marks the page: on its dot, in front of it.
    norv::math::Vector3<float> GetActivePosition(int page) const;
    // "DotActive" at once where it marks the page.
    void PlaceActive(int page);

    // The scroll a page back or on, animated; nothing past the ends.
    void Previous();
    void Next();
    // "DotActive" glides to the page's dot; nothing without dots.
    void MoveActive(int page);

private:
    game::controls::ScrollImpl& scroll_;
    int page_count_;
    norv::lib3d::node::Node* active_;
    std::vector<norv::lib3d::node::Node*> dots_;
};

#pragma once
// The unlock popups of a running level: each new one stands one step lower
// for every popup still showing, shows for three seconds and fades.

#include "norv/lib3d/node/node.h"

class BaseAnimation;

class AchievementStackView {
public:
    // Places the popup below those still showing and starts its animation.
    void Push(norv::lib3d::node::Node* popup);
    // The popup's animation has ended.
    void OnPopupFinished(BaseAnimation* animation);
    int GetCount() const { return count_; }

private:
    int count_ = 0;
};

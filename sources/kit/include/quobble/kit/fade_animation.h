#pragma once
// Fades a node, and unless told otherwise everything below it, in or out
// through "Transparency". A fade shows what it fades when it starts; a fade
// out hides it again when it finishes.

#include "quobble/kit/node_animation.h"

class FadeAnimation : public NodeAnimation {
public:
    enum Mode { FadeIn = 0, FadeOut = 1 };

    // Any mode other than FadeOut fades in.
    FadeAnimation(norv::lib3d::node::Node* node, float duration, int mode, bool not_recursive = false,
                  bool delete_node = false);

    void Apply(float progress) override;
    void Start() override;
    void OnFinished() override;

private:
    // The node and, when recursive, its descendants, depth first.
    template <class Action>
    void ForEachNode(Action action) const;

    int mode_;
    bool not_recursive_;
};

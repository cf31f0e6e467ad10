#include "quobble/play/chain_choice.h"

#include <unordered_set>
#include <vector>

#include "quobble/play/level.h"
#include "quobble/play/shape.h"

ChainChoice ChooseChain(Level& level)
{
    ChainChoice choice;
    if (!level.IsRunning())
        return choice;
    choice.length = level.GetParameters().minimum_chain_length - 1;
    // A chain is as long from each of its members, and its first member in
    // the list has been weighed already: one walk a chain.
    std::unordered_set<const Shape*> weighed;
    for (Shape* shape : level.GetShapes()) {
        if (!shape->IsKind(Shape::CharacterKind) || shape->IsDying() || weighed.contains(shape))
            continue;
        const std::vector<Shape*> chain = shape->GetChain();
        weighed.insert(chain.begin(), chain.end());
        const int length = static_cast<int>(chain.size());
        if (length > choice.length) {
            choice.length = length;
            choice.shape = shape;
        }
    }
    return choice;
}

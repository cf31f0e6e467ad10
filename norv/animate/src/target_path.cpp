/*
 * Splits a path at "|" into names and walks them down from a root node, keeping the node reached
 * as the target.
 */
#include "norv/animate/target_path.h"

namespace norv::animate {

void TargetPath::set_path(const String& text)
{
    path_.clear();
    for (const String& name : split(to_char_vector("|"), text))
        path_.emplace_back(name);
}

bool TargetPath::bind(Node& root, bool recursive)
{
    Node* node = &root;
    // Only the first name may be searched for recursively.
    for (auto name = path_.begin(); name != path_.end() && node != nullptr; ++name)
        node = node->find_child(*name, recursive && name == path_.begin());
    target_.assign(node);
    return node != nullptr;
}

} // namespace norv::animate

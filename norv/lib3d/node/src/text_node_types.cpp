/*
 * Registers the creator of Text nodes under their type while the object lives, and unregisters it
 * on destruction.
 */
#include "norv/lib3d/node/text_node_types.h"

#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/text.h"

namespace norv::lib3d::node {

TextNodeTypes::TextNodeTypes()
{
    register_creator(Text::type(), &create_node<Text>);
}

TextNodeTypes::~TextNodeTypes()
{
    unregister_creator(Text::type());
}

} // namespace norv::lib3d::node

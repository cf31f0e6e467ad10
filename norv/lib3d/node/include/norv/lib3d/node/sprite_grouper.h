#pragma once
// "SpriteGrouper": draws its direct Sprite children as one render item with
// the picture, colour and filtering of the first of them. They are placed by
// their own local transforms only; the grouper's transform does not move
// them. Children of other types are neither drawn nor visited.

#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class Sprite;

class SpriteGrouper : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    SpriteGrouper(const Atom& name, Node* parent);
    // A grouper of copies of the children, with buffers of its own.
    SpriteGrouper(const SpriteGrouper& other);
    ~SpriteGrouper() override;

    // "SpriteGrouper".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void add_hardware(hard::Hardware* hardware) override;

private:
    // The quads of the sprites whose pictures are ready, in child order;
    // answers how many.
    int fill_vb(hard::VertexBuffer& buffer, hard::Hardware* hardware, RenderContext& context);
};

} // namespace norv::lib3d::node

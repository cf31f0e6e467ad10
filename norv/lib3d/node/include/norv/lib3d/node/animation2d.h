#pragma once
// "Animation2D": plays flip-books. Its named sequences, their clock, looping
// and pauses belong to a sequences controller it owns and feeds from its
// element; the node shows the current frame as a double-sided rectangle
// aligned to its origin, and switches sequences by name through execute,
// which command tracks of animations call.

#include <cstdint>
#include <memory>

#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/node.h"

namespace norv::lib3d::material {
class TextureSequences;
}

namespace norv::lib3d::node {

class Animation2D : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    Animation2D(const Atom& name, Node* parent);
    // The sequences copied with their clock, the current one current.
    Animation2D(const Animation2D& other);
    ~Animation2D() override;

    // "Animation2D".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    // Nothing, children included, without a current sequence.
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void add_hardware(hard::Hardware* hardware) override;
    // The sequences advance themselves; the node's own animation does not.
    void life(double) override {}

    material::TextureSequences& get_sequences() const { return *sequences_; }
    bool is_dirty() const { return dirty_; }

    // Plays the named sequence from its start; false when there is none.
    bool execute(const Atom& name) override;
    // "Transparency"; "Percent" and "Frame" go to the sequences; then Node's.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    // "Color", then Node's.
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    using Node::change_attribute;
    using Node::get_attribute;

    // "Sequence", "SpanSequence" and "Pause" belong to the sequences.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Binds the node's animation, starts the "Start" sequence and fills the
    // buffers for it.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

private:
    void fill_vb();

    // "CENTER" both.
    std::int32_t align_x_ = 0;
    std::int32_t align_y_ = 0;
    std::unique_ptr<material::TextureSequences> sequences_;
    double transparency_ = 0.0;
    math::Vector3<float> color_{1, 1, 1};
    bool dirty_ = true;
};

} // namespace norv::lib3d::node

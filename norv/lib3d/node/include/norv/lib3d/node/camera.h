#pragma once
// A scene node that looks at its scene: projection, view frustum, near and
// far planes, viewport and fog. A pass fills a render context from it and
// walks the scene's root. The camera whose pass ran last is the current one,
// which culling and some node types consult. View space is the camera's local
// space: it looks along its local +z axis, x to the right and y up.
//
// A camera joins the camera list of the root above it when it is made and
// leaves that same root's list when it dies, even after it was moved under
// another root; without a root above it, it joins none.

#include <array>

#include "norv/core/trackable.h"
#include "norv/lib3d/frustum.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/render_context.h"
#include "norv/math/matrix4.h"
#include "norv/math/vector3.h"

namespace norv::lib3d::node {

class Camera : public Node {
public:
    // What a pass copies into the render context.
    struct Block {
        // Zero until the projection is first built.
        math::Matrix4<float> projection = RenderItem::zero_matrix();
        // Refreshed by get_view_projection.
        math::Matrix4<float> world = RenderItem::zero_matrix();
        double near_plane = 0;
        double far_plane = 0;
        Viewport viewport{-1.0, 1.0, 1.0, -1.0};
        Frustum frustum;
        math::Vector3<float> fog_colour{1, 1, 1};
        // Not 0: the frame is cleared to the fog colour.
        double fog_range = 0;
    };

    struct Ray {
        math::Vector3<float> origin;
        // Not normalised.
        math::Vector3<float> direction;
    };

    Camera(const Atom& name, Node* parent);
    // Node's copy with the camera's values; the copy joins no camera list.
    Camera(const Camera& other);
    ~Camera() override;

    // "Camera".
    static const Atom& type();
    const Atom& get_type() const override;
    void accept(NodeVisitor& visitor) override;

    // The ray through (x, y) in the projection's normalised range.
    virtual Ray get_world_ray(double x, double y) = 0;
    virtual bool is_orthographic() const { return false; }
    // Four values the drawing code and pointer input read from the context.
    virtual std::array<float, 4> get_extra() const { return {0, 0, 0, 0}; }
    // Rebuilds the projection and the frustum from the camera's values.
    virtual void update_projection() = 0;

    // Follows the Target node, if any, and refreshes the world matrix.
    const Block& get_view_projection();
    // Fills the context with the camera's values (the owner reset it before),
    // becomes the current camera and walks the root. Always true.
    bool prepare_render(hard::Hardware* hardware, RenderContext& context);
    // Null when no camera is, or the last one died.
    static Camera* get_current();

    const Block& get_block() const { return block_; }

    // The camera's numeric properties (find_property); setting one rebuilds
    // the projection at once.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    using Node::change_attribute;
    using Node::get_attribute;

    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Builds the projection; the camera's own animation is not bound.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;
    void SaveAttributes(xml::Writer& writer) override;

protected:
    // The field behind a numeric property: "NearPlane", "FarPlane",
    // "FogRange" here, a type's own before them. Null for other names.
    virtual double* find_property(const Atom& name);

    Block block_;

private:
    // The root whose camera list holds this camera.
    TrackingPointer registered_root_;
};

} // namespace norv::lib3d::node

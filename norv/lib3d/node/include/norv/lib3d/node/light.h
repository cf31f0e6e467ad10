#pragma once
// "Light": places a light in a scene. It draws nothing: a point or
// directional light hands the render context a light record, an ambient one
// adds its colour to the context's ambient light, and a spot light is kept
// for its values only. Its children are drawn whatever its type.

#include <cstdint>

#include "norv/lib3d/node/node.h"
#include "norv/lib3d/render_light.h"
#include "norv/math/vector3.h"

namespace norv::lib3d::node {

class Light : public Node {
public:
    // The LightType word table.
    enum Type : std::int32_t { point = 0, directional = 1, ambient = 2, spot = 3 };

    Light(const Atom& name, Node* parent);

    // "Light".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    std::int32_t get_light_type() const { return type_; }
    double get_intensity() const { return intensity_; }

    // "Intensity" (kept at float precision), then Node's.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    // "Ambient", "Diffuse", "Specular", then Node's.
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    using Node::change_attribute;
    using Node::get_attribute;

    // Type and Attenuation words are matched exactly; another word fails the
    // load.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // The light's animation is not bound.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;
    // The values that differ from the defaults, in the order they are read,
    // then Node's: a saved scene loads back with the same lights.
    void SaveAttributes(xml::Writer& writer) override;

private:
    // At or below it a light gives nothing.
    static constexpr double dark = 0.01;

    // The field behind "Ambient", "Diffuse" or "Specular"; null for others.
    math::Vector3<float>* find_colour(const Atom& name);

    std::int32_t type_ = ambient;
    math::Vector3<float> diffuse_;
    math::Vector3<float> specular_;
    math::Vector3<float> ambient_;
    double intensity_ = 0;
    // Spot values, stored and copied only.
    double falloff_ = 0;
    double theta_ = 0;
    double phi_ = 0;
    double shadow_priority_ = 1.0;
    Attenuation attenuation_ = Attenuation::constant;
};

} // namespace norv::lib3d::node

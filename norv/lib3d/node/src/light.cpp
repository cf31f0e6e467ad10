/*
 * Turns a light node into what the renderer needs and reads, changes and saves its settings.
 * During the render walk a point or directional light adds a RenderLight to the context, whereas
 * an ambient one only raises the context's ambient colour. Words such as the type and the
 * attenuation pass through lookup tables in both directions. The colours share one name lookup for
 * run-time reads and writes, and unknown names go on to Node.
 */
#include "norv/lib3d/node/light.h"

#include "norv/animate/read_finite.h"
#include "norv/lib3d/node/word_tables.h"
#include "norv/lib3d/render_context.h"
#include "norv/xml/writer.h"

namespace norv::lib3d::node {

namespace {

bool is_intensity(const Atom& name)
{
    static const Atom intensity("Intensity");
    return name == intensity;
}

// Looks the text up in a word table and stores the number of the matching row. An unknown word
// gives false and leaves the target as it was, so a failed load does not overwrite the old value.
bool read_word(const EnumName<std::int32_t>* table, const String& text, std::int32_t* target)
{
    const auto* row = lookup_word(table, text.begin(), text.end());
    if (row == nullptr)
        return false;
    *target = row->value;
    return true;
}

void write_word(xml::Writer& writer, const char* name, const EnumName<std::int32_t>* table, std::int32_t value)
{
    // A value without a row in the table writes no attribute at all.
    if (const auto* row = lookup_value(table, value))
        writer.write_attribute(name, row->first, row->last);
}

} // namespace

Light::Light(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
}

const Atom& Light::type()
{
    static const Atom name("Light");
    return name;
}

const Atom& Light::get_type() const
{
    return type();
}

Node* Light::clone() const
{
    return new Light(*this);
}

void Light::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // A light that is too weak adds nothing, but the base class call below still runs, so only the
    // light's own part is skipped.
    if (intensity_ > dark) {
        // The parent's walk wrote the world matrix; nothing does above a top node.
        const math::Matrix4<float>& w = get_parent() != nullptr ? world_ : get_local_matrix();
        RenderLight light;
        light.diffuse = diffuse_;
        light.specular = specular_;
        light.intensity = intensity_;
        light.shadow_priority = shadow_priority_;
        switch (type_) {
        case point:
            light.kind = LightKind::point;
            // Transforming the origin picks out the translation of the world matrix, which is
            // where the node stands.
            light.position = w * math::Vector3<float>{};
            light.direction = {0, 1, 0};
            light.attenuation = attenuation_;
            context.add_light(light);
            break;
        case directional:
            // (0, 0, -1) as a row vector times the world matrix, which content
            // is lit by.
            light.kind = LightKind::directional;
            // With an identity matrix this gives (0 - 0, 0 - 0, 0 - 1), which is (0, 0, -1).
            light.direction = {w(3, 0) - w(2, 0), w(3, 1) - w(2, 1), w(3, 2) - w(2, 2)};
            context.add_light(light);
            break;
        case ambient:
            // Ambient lights add up in one colour, with the intensity already multiplied in. An
            // intensity of 0.5 and a colour of (0.4, 0.2, 0) add (0.2, 0.1, 0). Point and
            // directional lights pass their intensity on separately.
            context.ambient = context.ambient + ambient_ * static_cast<float>(intensity_);
            break;
        default:
            break;
        }
    }
    Node::render_to_list(hardware, context);
}

bool Light::change_attribute(const Atom& name, double value)
{
    if (!is_intensity(name))
        return Node::change_attribute(name, value);
    // The value is rounded to float precision, so 0.1 reads back as roughly 0.100000001.
    intensity_ = static_cast<float>(value);
    return true;
}

bool Light::get_attribute(const Atom& name, double& value)
{
    if (!is_intensity(name))
        return Node::get_attribute(name, value);
    value = intensity_;
    return true;
}

bool Light::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    math::Vector3<float>* colour = find_colour(name);
    if (colour == nullptr)
        return Node::change_attribute(name, value);
    *colour = value;
    return true;
}

bool Light::get_attribute(const Atom& name, math::Vector3<float>& value)
{
    const math::Vector3<float>* colour = find_colour(name);
    if (colour == nullptr)
        return Node::get_attribute(name, value);
    value = *colour;
    return true;
}

// Returns a pointer into this light, or null for a name that is no colour. Both vector overloads
// use it, so a colour added here can be read and changed alike.
math::Vector3<float>* Light::find_colour(const Atom& name)
{
    static const Atom ambient_name("Ambient");
    static const Atom diffuse_name("Diffuse");
    static const Atom specular_name("Specular");
    if (name == ambient_name)
        return &ambient_;
    if (name == diffuse_name)
        return &diffuse_;
    if (name == specular_name)
        return &specular_;
    return nullptr;
}

bool Light::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Diffuse")
        return animate::read_finite(value, &diffuse_);
    if (name == "Ambient")
        return animate::read_finite(value, &ambient_);
    if (name == "Specular")
        return animate::read_finite(value, &specular_);
    if (name == "Falloff")
        return animate::read_finite(value, &falloff_);
    if (name == "Phi")
        return animate::read_finite(value, &phi_);
    if (name == "Theta")
        return animate::read_finite(value, &theta_);
    if (name == "Type")
        return read_word(LightType, value, &type_);
    if (name == "Intensity")
        return animate::read_finite(value, &intensity_);
    if (name == "Attenuation") {
        // The table works on 32-bit integers while the member is an enumeration, so the word goes
        // through a local. The cast happens only after the table has accepted the word.
        std::int32_t attenuation = 0;
        if (!read_word(LightAttenuation, value, &attenuation))
            return false;
        attenuation_ = static_cast<Attenuation>(attenuation);
        return true;
    }
    if (name == "ShadowPriority")
        return animate::read_finite(value, &shadow_priority_);
    return Node::OnAttribute(parser, name, value);
}

bool Light::OnEndNode(xml::StreamResourceImpl&)
{
    // Accepts the end of the element at once, without asking the base class.
    return true;
}

void Light::SaveAttributes(xml::Writer& writer)
{
    // A default vector is all zeros, which is black. An attribute that is left out leaves a loaded
    // light with its initial value, so the constants compared here and the initial values of the
    // fields belong together and have to change together.
    const math::Vector3<float> black;
    if (!(diffuse_ == black))
        writer.write_attribute("Diffuse", diffuse_);
    if (!(ambient_ == black))
        writer.write_attribute("Ambient", ambient_);
    if (!(specular_ == black))
        writer.write_attribute("Specular", specular_);
    if (falloff_ != 0)
        writer.write_attribute("Falloff", falloff_);
    if (phi_ != 0)
        writer.write_attribute("Phi", phi_);
    if (theta_ != 0)
        writer.write_attribute("Theta", theta_);
    // A light without a Type in the file is thus an ambient one.
    if (type_ != ambient)
        write_word(writer, "Type", LightType, type_);
    if (intensity_ != 0)
        writer.write_attribute("Intensity", intensity_);
    if (attenuation_ != Attenuation::constant)
        write_word(writer, "Attenuation", LightAttenuation, static_cast<std::int32_t>(attenuation_));
    if (shadow_priority_ != 1.0)
        writer.write_attribute("ShadowPriority", shadow_priority_);
    Node::SaveAttributes(writer);
}

} // namespace norv::lib3d::node

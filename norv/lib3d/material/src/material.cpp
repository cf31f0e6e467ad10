/*
 * Keeps the look of a surface, its colours and its textures, and copies it into a render item on
 * request. Loading fills the colours from a Material child and each texture slot from a child
 * element of its own; the emissive slot gets either a picture or a flip-book, not both. Animation
 * then reaches the colours by attribute name and the textures through find_child. fill_render_item
 * reads the current state on each call, so a changed colour shows the next time an item is filled.
 */
#include "norv/lib3d/material/material.h"

#include <cfloat>
#include <cmath>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/writer.h"

namespace norv::lib3d::material {
namespace {

// Every channel must lie within FLT_EPSILON (about 0.00000012) of 1, so (1, 1, 0.99) is not white
// and gets saved.
bool is_white(const math::Vector3<float>& colour)
{
    return std::fabs(colour.x - 1) <= FLT_EPSILON && std::fabs(colour.y - 1) <= FLT_EPSILON &&
           std::fabs(colour.z - 1) <= FLT_EPSILON;
}

// An "Emissive" element: a picture, or a "Sequences" child that makes the
// slot a flip-book.
class EmissiveLoader : public TextureDefinition {
public:
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override
    {
        // A second Sequences child is refused instead of replacing the first.
        if (name != "Sequences" || sequences)
            return false;
        sequences = std::make_unique<TextureSequences>(Atom("Emissive"));
        return parser.ParseObject(*sequences);
    }

    std::unique_ptr<TextureSequences> sequences;
};

// Reads one element into an empty slot. A filled slot refuses the element before parsing it, and a
// failed parse leaves the slot empty, since the texture is made only from a complete definition.
template <class Made, class Definition>
bool parse_slot(xml::StreamResourceImpl& parser, std::unique_ptr<Texture>& slot, const char* name)
{
    if (slot)
        return false;
    Definition definition;
    if (!parser.ParseObject(definition))
        return false;
    slot = std::make_unique<Made>(Atom(name), definition);
    return true;
}

std::unique_ptr<Texture> clone_of(const std::unique_ptr<Texture>& texture)
{
    return texture ? texture->clone() : nullptr;
}

} // namespace

bool MaterialColours::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "Diffuse")
        return animate::read_finite(value, &Diffuse);
    if (name == "Emissive")
        return animate::read_finite(value, &Emissive);
    if (name == "Specular")
        return animate::read_finite(value, &Specular);
    if (name == "SpecularPower")
        return animate::read_finite(value, &SpecularPower);
    if (name == "Transparency")
        return animate::read_finite(value, &Transparency);
    if (name == "Reflection")
        return animate::read_finite(value, &Reflection);
    // Ambient is accepted, but its value is dropped.
    return name == "Ambient";
}

// Leaves out zero numbers and white colours. A reload gives the same colours only while a new
// MaterialColours starts with exactly those values, so its defaults and these tests must change
// together.
void MaterialColours::SaveAttributes(xml::Writer& writer)
{
    if (SpecularPower != 0)
        writer.write_attribute("SpecularPower", SpecularPower);
    if (!is_white(Diffuse))
        writer.write_attribute("Diffuse", Diffuse);
    if (!is_white(Reflection))
        writer.write_attribute("Reflection", Reflection);
    if (!is_white(Emissive))
        writer.write_attribute("Emissive", Emissive);
    if (!is_white(Specular))
        writer.write_attribute("Specular", Specular);
    if (Transparency != 0)
        writer.write_attribute("Transparency", Transparency);
}

Material::Material(const Material& other)
    : xml::Object(other),
      animate::Node(other),
      xml::ObjectANSI(other),
      colours(other.colours),
      EmissiveAlphaMultiply(other.EmissiveAlphaMultiply),
      TrianglesCount(other.TrianglesCount),
      VertexCount(other.VertexCount),
      diffuse_(clone_of(other.diffuse_)),
      bump_(clone_of(other.bump_)),
      emissive_(clone_of(other.emissive_)),
      reflection_(clone_of(other.reflection_))
{
}

// Releases the textures in a fixed order, sequences_ first and diffuse_ last, whatever order the
// members are declared in.
Material::~Material()
{
    sequences_.reset();
    reflection_.reset();
    emissive_.reset();
    bump_.reset();
    diffuse_.reset();
}

bool Material::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    // Parses straight into the live colours, so attributes read before a failure stay applied,
    // unlike a texture slot, which is filled only on success.
    if (name == "Material")
        return parser.ParseObject(colours);
    if (name == "Diffuse")
        return parse_slot<TextureSimple, TextureDefinition>(parser, diffuse_, "Diffuse");
    // Shares diffuse_ with the Diffuse element, so of the two only the first in a material is
    // taken. The texture is named "Diffuse" either way, and find_child finds it without knowing
    // its kind. Bump and BumpRenderTarget work alike.
    if (name == "DiffuseRenderTarget")
        return parse_slot<TextureRenderTarget, RenderTargetDefinition>(parser, diffuse_, "Diffuse");
    if (name == "Bump")
        return parse_slot<TextureSimple, TextureDefinition>(parser, bump_, "Bump");
    if (name == "BumpRenderTarget")
        return parse_slot<TextureRenderTarget, RenderTargetDefinition>(parser, bump_, "Bump");
    if (name == "Reflection")
        return parse_slot<TextureReflection, TextureDefinition>(parser, reflection_, "Reflection");
    if (name == "Emissive")
        return parse_emissive(parser);
    return false;
}

bool Material::parse_emissive(xml::StreamResourceImpl& parser)
{
    // Both members stand for the one emissive slot, so either of them being set means it is taken.
    if (emissive_ || sequences_)
        return false;
    EmissiveLoader loader;
    if (!parser.ParseObject(loader))
        return false;
    // A Sequences child takes precedence: the element's own Image and Wrap are then not used.
    // Otherwise the loader itself serves as the picture's definition.
    if (loader.sequences)
        sequences_ = std::move(loader.sequences);
    else
        emissive_ = std::make_unique<TextureSimple>(Atom("Emissive"), loader);
    return true;
}

bool Material::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "Name") {
        // Converted into a local first, so a refused value leaves the old name in place.
        Atom atom;
        if (!converter::convert(value, &atom))
            return false;
        set_name(atom);
        return true;
    }
    if (name == "EmissiveAlphaMultiply")
        return converter::convert(value, &EmissiveAlphaMultiply);
    if (name == "TrianglesCount")
        return converter::convert(value, &TrianglesCount);
    if (name == "VertexCount")
        return converter::convert(value, &VertexCount);
    return false;
}

void Material::SaveAttributes(xml::Writer& writer)
{
    String name;
    converter::convert(get_name(), &name);
    writer.write_attribute("Name", name);
    if (TrianglesCount != 0)
        writer.write_attribute("TrianglesCount", TrianglesCount);
    if (VertexCount != 0)
        writer.write_attribute("VertexCount", VertexCount);
}

void Material::SaveNodes(xml::Writer& writer)
{
    writer.write_element("Material", colours);
}

bool Material::change_attribute(const Atom& name, double value)
{
    static const Atom transparency("Transparency");
    // NaN and infinity are refused here, as they would otherwise spread through the alpha factor
    // in fill_render_item into the emissive and reflection colours.
    if (name != transparency || !std::isfinite(value))
        return false;
    colours.Transparency = static_cast<float>(value);
    return true;
}

// Reaches Diffuse, Reflection and Emissive only; Specular is answered with false, as in the
// matching get_attribute.
bool Material::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    static const Atom diffuse("Diffuse");
    static const Atom reflection("Reflection");
    static const Atom emissive("Emissive");
    if (name == diffuse)
        colours.Diffuse = value;
    else if (name == reflection)
        colours.Reflection = value;
    else if (name == emissive)
        colours.Emissive = value;
    else
        return false;
    return true;
}

bool Material::get_attribute(const Atom& name, double& value)
{
    static const Atom transparency("Transparency");
    if (name != transparency)
        return false;
    value = colours.Transparency;
    return true;
}

bool Material::get_attribute(const Atom& name, math::Vector3<float>& value)
{
    static const Atom diffuse("Diffuse");
    static const Atom reflection("Reflection");
    static const Atom emissive("Emissive");
    if (name == diffuse)
        value = colours.Diffuse;
    else if (name == reflection)
        value = colours.Reflection;
    else if (name == emissive)
        value = colours.Emissive;
    else
        return false;
    return true;
}

bool Material::execute(const Atom& name)
{
    static const Atom randomize("Randomize");
    if (name != randomize)
        return false;
    // Inverts each emissive channel, with no random number involved: (1, 0.25, 0) becomes (0,
    // 0.75, 1), and a second call brings the first colour back, apart from rounding.
    colours.Emissive = {1 - colours.Emissive.x, 1 - colours.Emissive.y, 1 - colours.Emissive.z};
    return true;
}

animate::Node* Material::find_child(const Atom& name, bool recursive)
{
    // The array order decides between equal names. The flip-book and the emissive picture are both
    // named "Emissive", so a search for that name finds whichever the material has.
    animate::Node* const slots[] = {diffuse_.get(), bump_.get(), sequences_.get(), emissive_.get(), reflection_.get()};
    for (animate::Node* slot : slots) {
        if (slot == nullptr)
            continue;
        if (slot->get_name() == name)
            return slot;
        // Depth first: a match below the diffuse texture is returned before the bump texture
        // itself is looked at.
        if (recursive) {
            if (animate::Node* found = slot->find_child(name, true))
                return found;
        }
    }
    return nullptr;
}

void Material::fill_render_item(hard::Hardware* hardware, RenderItem& item)
{
    item.diffuse = colours.Diffuse;
    item.emissive = colours.Emissive;
    item.specular = colours.Specular;
    item.reflection = colours.Reflection;
    item.specular_power = colours.SpecularPower;
    item.transparency = colours.Transparency;
    if (EmissiveAlphaMultiply) {
        // Fades emissive and reflection as the material gets more transparent; diffuse and
        // specular stay unscaled. With Transparency 0.25, k is 0.75 and an emissive of (1, 0.5, 0)
        // becomes (0.75, 0.375, 0). Only the item's copies are scaled, so repeated calls do not
        // darken the material's own colours.
        const float k = 1 - static_cast<float>(colours.Transparency);
        item.emissive = {item.emissive.x * k, item.emissive.y * k, item.emissive.z * k};
        item.reflection = {item.reflection.x * k, item.reflection.y * k, item.reflection.z * k};
    }
    // An empty slot writes nothing to the item, so a caller that reuses an item must clear its
    // texture slots first, or the previous material's textures remain.
    if (diffuse_)
        diffuse_->get_hard_texture(hardware, item.textures[RenderItem::diffuse_slot]);
    if (sequences_)
        sequences_->get_hardware_texture(hardware, item.textures[RenderItem::emissive_slot]);
    else if (emissive_)
        emissive_->get_hard_texture(hardware, item.textures[RenderItem::emissive_slot]);
    if (bump_)
        bump_->get_hard_texture(hardware, item.textures[RenderItem::bump_slot]);
    if (reflection_)
        reflection_->get_hard_texture(hardware, item.textures[RenderItem::reflection_slot]);
}

} // namespace norv::lib3d::material

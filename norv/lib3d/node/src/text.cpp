/*
 * Draws a piece of text through an implementation chosen by the kind of its font, and loads, saves
 * and animates its settings. The node owns the layout parameters and the implementation is handed
 * a pointer to them, so a change to them has to be followed by a call telling it that the text
 * changed. While a new node loads, its attributes are only stored; the implementation is made at
 * the end of the node, once the font is known. Until then nothing is drawn and sizes are 0.
 */
#include "norv/lib3d/node/text.h"

#include <utility>

#include "norv/core/converter.h"
#include "norv/core/string_table.h"
#include "norv/font/font_kind.h"
#include "norv/lib3d/node/node_visitor.h"
#include "norv/lib3d/node/proportional_text_impl.h"
#include "norv/lib3d/node/symbol_atlas_text_impl.h"
#include "norv/lib3d/node/truetype_text_impl.h"
#include "norv/lib3d/node/word_tables.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/writer.h"
#include "flat_values.h"

namespace norv::lib3d::node {

namespace {

// Below it the text is drawn.
constexpr float shown_below = 0.998f;

// Makes the implementation for the kind of font it visits.
class ImplMaker final : public font::FontVisitor {
public:
    void visit(text::SymbolAtlas& font) override { made = std::make_unique<SymbolAtlasTextImpl>(font); }
    void visit(font::TrueType& font) override { made = std::make_unique<TrueTypeTextImpl>(font); }
    void visit(font::Proportional& font) override { made = std::make_unique<ProportionalTextImpl>(font); }

    // Empty until a font's accept() has called one of the visits.
    std::unique_ptr<TextImpl> made;
};

// Turns a backslash followed by n or t into one line feed or tab, so a backslash and n between two
// letters shrink from four characters to three. A backslash before another character, or at the
// very end, stays as it is.
WString unescaped(const WString& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t* c = text.data(); c != text.data() + text.size(); ++c) {
        if (*c == u'\\' && c + 1 != text.data() + text.size() && (c[1] == u'n' || c[1] == u't')) {
            out.push_back(c[1] == u'n' ? u'\n' : u'\t');
            ++c;
        } else {
            out.push_back(*c);
        }
    }
    return WString(out.data(), out.data() + out.size());
}

// Line feeds and tabs written as the load reads them back: an attribute
// value would turn them into blanks.
WString escaped(const WString& text)
{
    std::u16string out;
    for (const char16_t c : text) {
        if (c == u'\n')
            out += u"\\n";
        else if (c == u'\t')
            out += u"\\t";
        else
            out.push_back(c);
    }
    return WString(out.data(), out.data() + out.size());
}

// The names the attribute operations answer, interned once: animations ask
// every frame.
struct AttributeAtoms {
    const Atom transparency{"Transparency"};
    const Atom color{"Color"};
    const Atom text{"Text"};
    const Atom font{"Font"};
    const Atom check_letters{"CheckLetters"};
    const Atom diffuse{"Diffuse"};
    const Atom emissive{"Emissive"};
};

const AttributeAtoms& atoms()
{
    static const AttributeAtoms names;
    return names;
}

} // namespace

Text::Text(const Atom& name, Node* parent) : Node(name, parent), material_(Atom("Shader"))
{
    set_type_name(type());
}

Text::Text(const Text& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      xml::ObjectUnicode(other),
      params_(other.params_),
      material_(other.material_),
      font_name_(other.font_name_),
      transparency_(other.transparency_)
{
    // Its own reference: the font outlives whichever node dies first.
    if (other.font_.is_taken())
        font_ = TextFontHandle(other.font_.get_name().get_text());
    // The clone must read this node's parameters, not those of the other node, which may die
    // earlier. Only then is it told that the text changed.
    if (other.impl_) {
        impl_ = other.impl_->clone();
        impl_->set_layout_params(&params_);
        impl_->on_change_text();
    }
}

Text::~Text() = default;

const Atom& Text::type()
{
    static const Atom name("Text");
    return name;
}

const Atom& Text::get_type() const
{
    return type();
}

Node* Text::clone() const
{
    return new Text(*this);
}

void Text::accept(NodeVisitor& visitor)
{
    visitor.visit(*this);
}

void Text::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (!impl_)
        return;
    // A node without a parent takes its local matrix as its world matrix.
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    // At a transparency of 1, for instance, only the text itself is left out; the children are
    // still rendered.
    if (impl_->get_transparency() < shown_below)
        impl_->render(hardware, {world_, material_}, context);
    Node::render_to_list(hardware, context);
}

// The same file name keeps the handle already held. The name is stored as given, for saving.
void Text::take_font(const String& name)
{
    if (!font_.is_taken() || !(font_.get_name() == FilesystemString(name, true)))
        font_ = TextFontHandle(name);
    font_name_ = name;
}

// Makes a new implementation for the current font, which must have been taken already. It only
// connects the parameters; callers must report the text change afterwards, as set_font() and
// OnEndNode() do.
void Text::build_impl()
{
    ImplMaker maker;
    font_.get().get_font().accept(maker);
    // A font switched at run time keeps what animations set.
    if (impl_)
        maker.made->set_transparency(impl_->get_transparency());
    impl_ = std::move(maker.made);
    impl_->set_layout_params(&params_);
}

void Text::rebuild()
{
    // There is nobody to tell while a new node loads: the setters have stored their values, and
    // OnEndNode() connects the implementation to them.
    if (impl_)
        impl_->on_change_text();
}

void Text::set_font(const String& name)
{
    take_font(name);
    build_impl();
    rebuild();
}

void Text::set_text(WString text, bool unescape)
{
    // Unescaping comes before the comparison, because the stored text is the unescaped one.
    if (unescape)
        text = unescaped(text);
    // Counters set their text every frame; a TrueType text is drawn anew
    // on each change, so the same text keeps what is drawn.
    if (text == params_.text)
        return;
    params_.text = std::move(text);
    rebuild();
}

void Text::set_text(const String& text, bool unescape)
{
    WString wide;
    converter::convert(text, &wide);
    set_text(std::move(wide), unescape);
}

void Text::set_alignment(int alignment)
{
    params_.alignment = alignment;
    rebuild();
}

void Text::set_valignment(int alignment)
{
    params_.vertical_alignment = alignment;
    rebuild();
}

void Text::set_max_width(int width)
{
    params_.max_width = width;
    rebuild();
}

float Text::get_text_width(const WString& text) const
{
    // How far the argument counts is up to the implementation: the symbol atlas one ignores it and
    // measures the node's own text.
    return impl_ ? impl_->width(text) : 0;
}

float Text::get_text_height() const
{
    return impl_ ? impl_->height() : 0;
}

bool Text::change_attribute(const Atom& name, double value)
{
    if (name == atoms().transparency) {
        // The running value lives in the implementation, so there is nothing to animate before one
        // exists; transparency_ keeps only the loaded value.
        if (!impl_)
            return false;
        impl_->set_transparency(static_cast<float>(value));
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Text::get_attribute(const Atom& name, double& value)
{
    if (name == atoms().transparency) {
        if (!impl_)
            return false;
        value = impl_->get_transparency();
        return true;
    }
    return Node::get_attribute(name, value);
}

bool Text::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    // One colour drives both parts of the material; reading it back asks for the emissive one
    // alone.
    if (name == atoms().color) {
        material_.change_attribute(atoms().diffuse, value);
        material_.change_attribute(atoms().emissive, value);
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Text::get_attribute(const Atom& name, math::Vector3<float>& value)
{
    if (name == atoms().color)
        return material_.get_attribute(atoms().emissive, value);
    return Node::get_attribute(name, value);
}

bool Text::change_attribute(const Atom& name, const WString& value)
{
    if (name == atoms().text) {
        // Not unescaped: a backslash and an n set this way stay two characters.
        set_text(value, false);
        return true;
    }
    if (name == atoms().font) {
        String narrow;
        // A font name that does not convert leaves the current font in place.
        if (!converter::convert(value, &narrow))
            return false;
        set_font(narrow);
        return true;
    }
    if (name == atoms().check_letters)
        return true;
    return Node::change_attribute(name, value);
}

bool Text::get_attribute(const Atom& name, WString& value)
{
    if (name == atoms().text) {
        value = params_.text;
        return true;
    }
    return Node::get_attribute(name, value);
}

animate::Node* Text::find_child(const Atom& name, bool recursive)
{
    // The material is tried before the children, so it wins over a child of the same name.
    if (name == material_.get_name())
        return &material_;
    return Node::find_child(name, recursive);
}

bool Text::OnAttribute(xml::StreamResourceImpl&, const WString& name, const WString& value)
{
    if (!(name == u"Text"))
        return false;
    // Text from a file is unescaped, which undoes what SaveAttributes() wrote.
    set_text(value, true);
    return true;
}

bool Text::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Font") {
        // Only the handle is taken here; the implementation waits for OnEndNode(), when the
        // remaining attributes and the shader have been read.
        take_font(value);
        return true;
    }
    if (name == "TextId") {
        set_text(strings::get(value), true);
        return true;
    }
    if (name == "Transparency")
        return animate::read_finite(value, &transparency_);
    bool read = false;
    if (name == "Alignment")
        read = read_word(Alignment, value, &params_.alignment);
    else if (name == "VAlignment")
        read = read_word(VerticalAlignment, value, &params_.vertical_alignment);
    else if (name == "LayoutRules")
        read = read_word(LayoutRules, value, &params_.layout_rules);
    else if (name == "MaxWidth")
        read = converter::convert(value, &params_.max_width);
    else if (name == "Normalize")
        read = converter::convert(value, &params_.normalize);
    else
        return Node::OnAttribute(parser, name, value);
    // A value that does not parse is reported as a failure and causes no rebuild.
    if (read)
        rebuild();
    return read;
}

bool Text::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Shader")
        return parser.ParseObject(material_);
    return Node::OnNode(parser, name);
}

bool Text::OnEndNode(xml::StreamResourceImpl& parser)
{
    if (!Node::OnEndNode(parser))
        return false;
    // A text loaded without a font gets no implementation. Otherwise the loaded transparency is
    // set after build_impl(), which could have carried over the value of an earlier
    // implementation.
    if (font_.is_taken()) {
        build_impl();
        impl_->set_transparency(static_cast<float>(transparency_));
        impl_->on_change_text();
    }
    return true;
}

// Left alignment, normalising that is on, and an empty font name or text are not written.
void Text::SaveAttributes(xml::Writer& writer)
{
    if (!font_name_.empty())
        writer.write_attribute("Font", font_name_);
    if (!params_.text.empty())
        writer.write_attribute("Text", escaped(params_.text));
    if (params_.alignment != TextLayoutParams::LEFT)
        write_word(writer, "Alignment", Alignment, params_.alignment);
    if (!params_.normalize)
        writer.write_attribute("Normalize", false);
    Node::SaveAttributes(writer);
}

void Text::SaveNodes(xml::Writer& writer)
{
    writer.write_element("Shader", material_);
    Node::SaveNodes(writer);
}

} // namespace norv::lib3d::node

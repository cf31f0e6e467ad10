#pragma once
// "Text": a string on screen in a font chosen by name. The node keeps the
// layout parameters, a "Shader" material for the colour and a reference to
// the shared font; a text implementation made for the kind of the font
// measures and draws. A node without a font measures 0 and draws nothing,
// not even its children.

#include <memory>

#include "norv/core/basic_string.h"
#include "norv/lib3d/material/material.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/text_font_handle.h"
#include "norv/lib3d/node/text_impl.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {

class Text : public Node, public xml::ObjectUnicode {
public:
    Text(const Atom& name, Node* parent);
    // The parameters, the material, the font (a reference of its own) and
    // a copy of the implementation bound to the copy's parameters.
    Text(const Text& other);
    ~Text() override;

    // "Text".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    // Below a transparency of 0.998 the text, then the children.
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void accept(NodeVisitor& visitor) override;

    // Takes the font of the name (a different name than the one held
    // switches the font) and builds the implementation for it. Throws the
    // font's norv::GluckBadResource when it does not load.
    void set_font(const String& name);
    const String& get_font_name() const { return font_name_; }
    // With unescape, backslash-n becomes a line feed and backslash-t a tab.
    // By value: a text made for the call is taken without a copy.
    void set_text(WString text, bool unescape);
    // UTF-8 text.
    void set_text(const String& text, bool unescape);
    const WString& get_text() const { return params_.text; }
    void set_alignment(int alignment);
    void set_valignment(int alignment);
    void set_max_width(int width);
    // In the node's font; 0 without one.
    float get_text_width(const WString& text) const;
    float get_text_height() const;

    const TextLayoutParams& get_layout_params() const { return params_; }
    material::Material& get_material() { return material_; }
    // Null without a font.
    TextImpl* get_impl() const { return impl_.get(); }
    const TextFontHandle& get_font_handle() const { return font_; }

    // "Transparency": the implementation's; false without one.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    // "Color": the material's "Diffuse" and "Emissive"; read from "Emissive".
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    // "Text" (no unescaping), "Font", "CheckLetters" (no effect).
    bool change_attribute(const Atom& name, const WString& value) override;
    bool get_attribute(const Atom& name, WString& value) override;
    using Node::change_attribute;
    using Node::get_attribute;
    // "Shader" is the material, so animations reach the colour.
    animate::Node* find_child(const Atom& name, bool recursive) override;

    // "Text", kept in UTF-16.
    bool OnAttribute(xml::StreamResourceImpl& parser, const WString& name, const WString& value) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    using xml::ObjectUnicode::OnNode;
    // "Shader" is read into the material.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    // Builds the implementation when a font was named.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;
    // "Font", "Text" when not empty, "Alignment" when not "LEFT", "Normalize"
    // when false, then Node's.
    void SaveAttributes(xml::Writer& writer) override;
    // "Shader", then the children.
    void SaveNodes(xml::Writer& writer) override;

private:
    // Takes the name's font unless it is the one held.
    void take_font(const String& name);
    void build_impl();
    void rebuild();

    // Destroyed last: the implementation is built on the font.
    TextFontHandle font_;
    TextLayoutParams params_;
    material::Material material_;
    std::unique_ptr<TextImpl> impl_;
    String font_name_;
    double transparency_ = 0.001;
};

} // namespace norv::lib3d::node

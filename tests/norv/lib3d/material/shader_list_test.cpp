/*
 * Checks how a ShaderList is filled from XML, searched by name and copied. Each test first sets up
 * a MaterialStage, then loads a small document into a MeshNode, which hands matching child
 * elements on to its list, and reads the result back through names() or get_materials(). Documents
 * that must be refused are loaded with standard output captured, which keeps what they print out
 * of the test log.
 */
#include "norv/lib3d/node/shader_list.h"

#include <string>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/core/converter.h"

namespace norv::lib3d::node {
namespace {

using testing_support::MaterialStage;

// A node's XML as the model, sphere and box nodes hook their list in: a
// "Shaders" element into the list, and for the box a "Shader" directly.
class MeshNode : public xml::ObjectANSI {
public:
    explicit MeshNode(bool takes_single) : takes_single_(takes_single) {}

    // Both branches parse into the same list, so a second "Shaders" element adds to what the first
    // one brought. False for a name that is not taken makes the whole load fail.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override
    {
        if (name == "Shaders")
            return parser.ParseObject(shaders);
        if (name == "Shader" && takes_single_)
            return shaders.parse_single(parser);
        return false;
    }

    ShaderList shaders{Atom("Shaders")};

private:
    bool takes_single_;
};

// Converts each name to std::string, so that gtest can compare and print whole vectors; the list's
// order is kept.
std::vector<std::string> names(const ShaderList& list)
{
    std::vector<std::string> names;
    for (const auto& material : list.get_materials()) {
        String text;
        converter::convert(material->get_name(), &text);
        names.emplace_back(text.begin(), text.end());
    }
    return names;
}

TEST(ShaderList, holds_its_materials_in_document_order_across_elements)
{
    MaterialStage stage({});
    MeshNode node(false);
    ASSERT_TRUE(testing_support::load_xml("<Node><Shaders><Shader Name=\"a\"/><Shader Name=\"b\"/><Shader "
                                          "Name=\"c\"/></Shaders><Shaders><Shader Name=\"d\"/></Shaders></Node>",
                                          node, "Node"));
    EXPECT_EQ(names(node.shaders), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(ShaderList, refuses_what_is_not_a_shader)
{
    MaterialStage stage({});
    testing::internal::CaptureStdout();
    // Three refusals: an attribute on "Shaders", a child that is not a "Shader", and a "Shader"
    // directly under a node that does not take single ones.
    for (const char* document : {"<Node><Shaders Count=\"1\"/></Node>", "<Node><Shaders><Material/></Shaders></Node>",
                                 "<Node><Shader Name=\"a\"/></Node>"}) {
        MeshNode node(false);
        EXPECT_FALSE(testing_support::load_xml(document, node, "Node")) << document;
    }
    // A failed material stays in the list; the load fails.
    MeshNode node(false);
    EXPECT_FALSE(testing_support::load_xml("<Node><Shaders><Shader Name=\"a\" Colour=\"red\"/></Shaders></Node>",
                                           node, "Node"));
    EXPECT_EQ(node.shaders.get_materials().size(), 1u);
    testing::internal::GetCapturedStdout();
}

TEST(ShaderList, takes_a_single_shader_only_when_it_parses)
{
    MaterialStage stage({});
    MeshNode box(true);
    ASSERT_TRUE(testing_support::load_xml("<Node><Shader Name=\"a\"/></Node>", box, "Node"));
    EXPECT_EQ(names(box.shaders), std::vector<std::string>{"a"});
    testing::internal::CaptureStdout();
    MeshNode broken(true);
    EXPECT_FALSE(testing_support::load_xml("<Node><Shader Name=\"a\" Colour=\"red\"/></Node>", broken, "Node"));
    testing::internal::GetCapturedStdout();
    // A material refused by parse_single() is not added, unlike one that fails inside a "Shaders"
    // element.
    EXPECT_TRUE(broken.shaders.get_materials().empty());
}

TEST(ShaderList, finds_materials_and_what_they_hold_by_name)
{
    MaterialStage stage({});
    MeshNode node(false);
    ASSERT_TRUE(testing_support::load_xml("<Node><Shaders><Shader Name=\"a\"/><Shader Name=\"b\"><Diffuse "
                                          "Image=\"x\"/></Shader></Shaders></Node>",
                                          node, "Node"));
    EXPECT_EQ(node.shaders.find_child(Atom("b"), false), node.shaders.get_materials()[1].get());
    EXPECT_EQ(node.shaders.find_child(Atom("nothing"), true), nullptr);
    // "Diffuse" belongs to material b, not to the list itself. With false the search stops at the
    // materials; with true it goes into them and returns the same object as get_diffuse().
    EXPECT_EQ(node.shaders.find_child(Atom("Diffuse"), false), nullptr);
    EXPECT_EQ(node.shaders.find_child(Atom("Diffuse"), true), node.shaders.get_materials()[1]->get_diffuse());
}

// Animations find materials in cloned nodes by their names.
TEST(ShaderList, copies_its_materials_with_their_names_and_values)
{
    MaterialStage stage({});
    MeshNode node(false);
    ASSERT_TRUE(testing_support::load_xml("<Node><Shaders><Shader Name=\"red\"><Material Diffuse=\"1 0 0\"/></Shader>"
                                          "<Shader Name=\"blue\"><Material Diffuse=\"0 0 1\"/></Shader></Shaders>"
                                          "</Node>",
                                          node, "Node"));
    const ShaderList copy(node.shaders);
    EXPECT_EQ(copy.get_name(), Atom("Shaders"));
    EXPECT_EQ(names(copy), (std::vector<std::string>{"red", "blue"}));
    // The copy has material objects of its own. Equal pointers would let a change made through one
    // node show in the other.
    EXPECT_NE(copy.get_materials()[0].get(), node.shaders.get_materials()[0].get());
    // "0 0 1" puts the 1 into the third component, so z tells blue from red.
    EXPECT_EQ(copy.get_materials()[1]->colours.Diffuse.z, 1.0f);
}

} // namespace
} // namespace norv::lib3d::node

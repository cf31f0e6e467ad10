/*
 * Parses each named resource as XML and prints its tree to standard output through the engine's
 * stream writer. SavedElement presents a parsed node as a savable object: the writer asks it for
 * attributes and nodes, and SaveNodes hands back a new SavedElement for each child element, so the
 * recursion walks the whole tree.
 */
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "norv/core/gluck.h"
#include "norv/core/output_stream.h"
#include "norv/xml/limits.h"
#include "norv/xml/object.h"
#include "norv/xml/parser/document.h"
#include "norv/xml/stream_writer.h"
#include "resource_bytes.h"

namespace quobble_tool {

namespace {

class StandardOutput : public norv::OutputStream {
public:
    // The range is half-open. The result is the byte count fwrite accepted, which is less than
    // last - first when the write fails.
    int write(const char* first, const char* last) override
    {
        return static_cast<int>(std::fwrite(first, 1, static_cast<std::size_t>(last - first), stdout));
    }
    void flush() override { std::fflush(stdout); }
};

// Empty text counts as blank, since all_of holds for an empty range.
bool is_blank(const norv::String& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// An element of the parsed tree, saved as the object model saves objects.
class SavedElement : public norv::xml::ObjectANSI {
public:
    explicit SavedElement(norv::xml::parser::Node node) : node_(node) {}

    void SaveAttributes(norv::xml::Writer& writer) override
    {
        for (const auto& [name, value] : node_.GetAttributes())
            writer.write_attribute(name, value.begin(), value.end());
    }
    // Children and text in document order. Comments are not text. Blank text
    // between child elements is indentation, which the writer makes anew.
    void SaveNodes(norv::xml::Writer& writer) override
    {
        // Blank text is dropped only beside a child element: <a> </a> keeps its space, while <a>
        // <b/> </a> loses both. Text with any other character is written whole, surrounding spaces
        // included.
        const bool has_elements = !node_.GetAllChildren().empty();
        for (const norv::xml::parser::Node& child : node_.GetAllNodes()) {
            if (child.IsElement()) {
                // Lives on the stack for the nested write, so recursion goes as deep as the
                // elements nest.
                SavedElement element(child);
                writer.write_element(child.GetName(), element);
            } else if (child.IsText()) {
                const norv::String text = child.GetText();
                if (!has_elements || !is_blank(text))
                    writer.write_value(text.data(), static_cast<int>(text.size()));
            }
        }
    }

private:
    norv::xml::parser::Node node_;
};

} // namespace

// Each document is written back in turn, so one run reads a whole list.
int xml_command(const Arguments& arguments)
{
    if (arguments.empty())
        throw norv::Gluck("quobble_tool::xml_command", "usage: xml NAME...");
    StandardOutput out;
    for (const std::string& name : arguments) {
        const std::vector<char> bytes = read_resource(name, norv::xml::max_document_bytes);
        const norv::xml::parser::Document document(bytes.data(), static_cast<int>(bytes.size()));
        const norv::xml::parser::Node root = document.GetRoot();
        // The throw ends the run: later names are not read, but documents before this one have
        // already been written.
        if (!root)
            throw norv::GluckBadResource("quobble_tool::xml_command", "Not a well-formed XML document",
                                         norv::FilesystemString(name.c_str(), true));
        norv::xml::StreamWriter writer(out);
        SavedElement element(root);
        writer.write_element(root.GetName(), element);
        out.flush();
    }
    return 0;
}

} // namespace quobble_tool

/*
 * Builds controls from XML. ControlCollectionLoaderImpl accepts child elements named after a
 * control type, and "Resource" elements, whose file's controls join the list at that point.
 * ControlLoader turns one element into a control, but only at its first child or its end, because
 * name, node and link come from the attributes read before. Finished controls are moved out with
 * Take.
 */
#include "game/controls/control_loader.h"

#include <algorithm>

#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "game/controls/control_types.h"
#include "game/resource_path_loader.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace game::controls {

namespace {

// Other spellings, such as "1" or "tRUE", return false and leave out untouched; for "Link" that
// refuses the attribute.
bool parse_bool(const norv::String& text, bool& out)
{
    if (text == "true" || text == "True" || text == "TRUE") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "FALSE") {
        out = false;
        return true;
    }
    return false;
}

} // namespace

ControlLoader::ControlLoader(const norv::Atom& type, norv::lib3d::node::Node* root) : type_(type), root_(root)
{
    if (root_ == nullptr)
        throw norv::Gluck("game::controls::ControlLoader::ControlLoader",
                          "Root node undefined while creating control loader");
}

ControlLoader::~ControlLoader() = default;

bool ControlLoader::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value)
{
    if (name == "Name") {
        name_ = norv::Atom(value);
        return true;
    }
    if (name == "Node") {
        node_name_ = value;
        return true;
    }
    if (name == "Link")
        return parse_bool(value, link_);
    return false;
}

bool ControlLoader::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (control_ == nullptr)
        Create();
    // The implementation decides which child elements its control type accepts.
    return control_ != nullptr && control_->GetImpl()->OnNode(parser, name);
}

bool ControlLoader::OnEndNode(norv::xml::StreamResourceImpl&)
{
    // An element without children still makes its control.
    if (control_ == nullptr)
        Create();
    return control_ != nullptr;
}

void ControlLoader::Create()
{
    // A null control is not reported here; OnNode and OnEndNode turn it into a failed parse.
    control_ = CreateControl(type_, name_, root_);
    if (control_ == nullptr)
        return;
    // The link has to be set before the node name: setting the name resolves the node, and
    // ResolveNode binds only linked controls.
    ControlImpl* impl = control_->GetImpl();
    if (link_)
        impl->SetLinked(true);
    impl->SetNodeName(node_name_);
}

std::unique_ptr<Control> ControlLoader::Take()
{
    return std::move(control_);
}

ControlCollectionLoaderImpl::ControlCollectionLoaderImpl(norv::lib3d::node::Node* root, const FileChain& files)
    : root_(root), files_(files)
{
}

ControlCollectionLoaderImpl::~ControlCollectionLoaderImpl() = default;

bool ControlCollectionLoaderImpl::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Resource") {
        norv::FilesystemString path;
        if (!ParseResourcePath(parser, path))
            return false;
        LoadFile(path);
        return true;
    }
    const norv::Atom type(name);
    if (!IsControlType(type))
        return false;
    ControlLoader loader(type, root_);
    if (!parser.ParseObject(loader))
        return false;
    // Not null, since ControlLoader fails its end element without a control.
    controls_.push_back(loader.Take());
    return true;
}

void ControlCollectionLoaderImpl::LoadFile(const norv::FilesystemString& path)
{
    constexpr const char* where = "game::controls::ControlCollectionLoaderImpl::OnNode";
    // A file that includes itself, or a chain too deep, fails as a file
    // that does not load.
    const bool cyclic = std::find(files_.begin(), files_.end(), path) != files_.end();
    if (cyclic || files_.size() >= max_file_depth)
        throw norv::GluckBadResource(where, "load() failed", path);
    // The chain holds the files being read above this one, not every file loaded so far. With A
    // including B, B may not name A again, but A may name B twice.
    FileChain files = files_;
    files.push_back(path);
    ControlCollectionLoaderImpl nested(root_, files);
    norv::xml::Root document(nested, "Controls");
    bool parsed = false;
    try {
        // The reader gets a raw pointer to the stream, so the stream is declared first and
        // outlives it.
        const auto stream = norv::xml::open_document(path);
        norv::xml::StreamResource reader(stream.get(), path);
        parsed = reader.parse(document);
    } catch (const norv::GluckBadResource& failure) {
        // The file itself did not read: say so as for any other refusal.
        // Failures of what it holds keep their own words.
        if (failure.get_resource() != path)
            throw;
        // Only logged here: parsed is still false, so the throw below reports the file.
        norv::log_wrapped(failure);
    }
    if (!parsed)
        throw norv::GluckBadResource(where, "load() failed", path);
    // Moved over only after the whole file parsed, so a failing file adds none of its controls.
    for (auto& control : nested.Take())
        controls_.push_back(std::move(control));
}

ControlList ControlCollectionLoaderImpl::Take()
{
    return std::move(controls_);
}

} // namespace game::controls

#pragma once
// The XML of controls: a "Controls" element (of a screen or of a controls
// file) holding control elements named after their kind and "Resource"
// elements that include further controls files.

#include <memory>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {
class Node;
}

namespace game::controls {

class Control;

using ControlList = std::vector<std::unique_ptr<Control>>;

// One control element ("Name", "Node", "Link"); the control is made at the
// first child element, or at the end of an element that has none.
class ControlLoader : public norv::xml::ObjectANSI {
public:
    // norv::Gluck without a root node.
    ControlLoader(const norv::Atom& type, norv::lib3d::node::Node* root);
    ~ControlLoader() override;

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

    std::unique_ptr<Control> Take();

private:
    void Create();

    norv::Atom type_;
    norv::lib3d::node::Node* root_;
    norv::Atom name_;
    norv::String node_name_;
    bool link_ = false;
    std::unique_ptr<Control> control_;
};

class ControlCollectionLoaderImpl : public norv::xml::ObjectANSI {
public:
    // The controls files being read around this element, the outermost
    // first; one that includes itself again, directly or through others, is
    // refused.
    using FileChain = std::vector<norv::FilesystemString>;

    // Controls files nest at most this deep.
    static constexpr std::size_t max_file_depth = 32;

    ControlCollectionLoaderImpl(norv::lib3d::node::Node* root, const FileChain& files);
    ~ControlCollectionLoaderImpl() override;

    // "Resource" loads its file at once (norv::GluckBadResource when it does
    // not); a control type name makes one control; anything else is refused.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    // The controls made, in document order.
    ControlList Take();

private:
    void LoadFile(const norv::FilesystemString& path);

    norv::lib3d::node::Node* root_;
    const FileChain& files_;
    ControlList controls_;
};

} // namespace game::controls

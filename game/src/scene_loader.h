#pragma once
// The "Scene" element of a screen file ("RootName", "Resource", "Camera"),
// and the "Camera" elements inside it and in camera files (root "Camera").

#include <memory>
#include <vector>

#include "norv/core/filesystem_string.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {
class Camera;
class RootNode;
} // namespace norv::lib3d::node

namespace game {

class CameraDefinition : public norv::xml::ObjectANSI {
public:
    // The camera files being read around this element, the outermost first;
    // one that names itself again, directly or through others, is refused.
    using FileChain = std::vector<norv::FilesystemString>;

    // Camera files nest at most this deep.
    static constexpr std::size_t max_file_depth = 32;

    CameraDefinition(norv::lib3d::node::RootNode& scene_root, const FileChain& files);
    ~CameraDefinition() override;

    // A "Resource" names a camera file; any other element is a camera node
    // type, made under the scene root with the name "Camera".
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    std::unique_ptr<norv::lib3d::node::Camera> TakeCamera();

private:
    void LoadFile(const norv::FilesystemString& path);

    norv::lib3d::node::RootNode& scene_root_;
    const FileChain& files_;
    std::unique_ptr<norv::lib3d::node::Camera> camera_;
};

class SceneLoader : public norv::xml::ObjectANSI {
public:
    SceneLoader();
    ~SceneLoader() override;

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    // "Resource" loads the scene into the root node at once, throwing
    // norv::GluckBadResource when it does not load.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    std::unique_ptr<norv::lib3d::node::RootNode> TakeRootNode();
    std::unique_ptr<norv::lib3d::node::Camera> TakeCamera();

private:
    std::unique_ptr<norv::lib3d::node::RootNode> root_node_;
    std::unique_ptr<norv::lib3d::node::Camera> camera_;
};

} // namespace game

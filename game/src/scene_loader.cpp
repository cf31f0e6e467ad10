/*
 * Builds a scene's root node and its camera from XML. SceneLoader loads scene files straight into
 * the root node and gives "Camera" elements to a CameraDefinition, which makes the camera itself
 * or follows a camera file to another definition. The results are taken out after parsing. When
 * several cameras are read, the last one wins.
 */
#include "scene_loader.h"

#include <algorithm>

#include "game/resource_path_loader.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace game {

// Both arguments are kept by reference and have to outlive the definition.
CameraDefinition::CameraDefinition(norv::lib3d::node::RootNode& scene_root, const FileChain& files)
    : scene_root_(scene_root), files_(files)
{
}

CameraDefinition::~CameraDefinition() = default;

bool CameraDefinition::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Resource") {
        norv::FilesystemString path;
        if (!ParseResourcePath(parser, path))
            return false;
        LoadFile(path);
        return true;
    }
    static const norv::Atom camera_name("Camera");
    std::unique_ptr<norv::lib3d::node::Node> node(
        norv::lib3d::node::create_by_type(&scene_root_, norv::Atom(name), camera_name));
    // The node stays owned by the first pointer until it has proved to be a camera and has parsed,
    // so a failure on either count deletes it.
    auto* camera = dynamic_cast<norv::lib3d::node::Camera*>(node.get());
    if (camera == nullptr || !parser.ParseObject(*camera))
        return false;
    node.release();
    camera_.reset(camera);
    return true;
}

void CameraDefinition::LoadFile(const norv::FilesystemString& path)
{
    constexpr const char* where = "game::CameraDefinition::OnNode";
    // If file A names B and B names A, the chain is A, B when A comes up again, and the search
    // finds it. Without this the reading would recurse until the depth limit.
    if (std::find(files_.begin(), files_.end(), path) != files_.end())
        throw norv::GluckBadResource(where, "Camera file names itself", path);
    // With 32 files already open around this element, a further one is refused.
    if (files_.size() >= max_file_depth)
        throw norv::GluckBadResource(where, "Camera files nest too deep", path);
    FileChain files = files_;
    files.push_back(path);
    CameraDefinition definition(scene_root_, files);
    norv::xml::Root root(definition, "Camera");
    const auto stream = norv::xml::open_document(path);
    norv::xml::StreamResource parser(stream.get(), path);
    if (!parser.parse(root))
        throw norv::GluckBadResource(where, "load() failed", path);
    // A file that holds no camera leaves an earlier one in place.
    if (auto camera = definition.TakeCamera())
        camera_ = std::move(camera);
}

std::unique_ptr<norv::lib3d::node::Camera> CameraDefinition::TakeCamera()
{
    return std::move(camera_);
}

SceneLoader::SceneLoader() : root_node_(std::make_unique<norv::lib3d::node::RootNode>(norv::Atom())) {}

SceneLoader::~SceneLoader()
{
    // The camera is a node of the scene.
    camera_.reset();
}

bool SceneLoader::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                              const norv::String& value)
{
    // The root node takes the value as its own "Name" attribute.
    return name == "RootName" && root_node_->OnAttribute(parser, "Name", value);
}

bool SceneLoader::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Resource") {
        norv::FilesystemString path;
        if (!ParseResourcePath(parser, path))
            return false;
        if (!norv::lib3d::node::load_scene_into(*root_node_, path))
            throw norv::GluckBadResource("game::SceneLoader::tryLoadRoot", "load() failed", path);
        return true;
    }
    if (name == "Camera") {
        // A named variable, because the definition keeps a reference to it; a temporary would be
        // gone before parsing starts.
        const CameraDefinition::FileChain no_files;
        CameraDefinition camera(*root_node_, no_files);
        if (!parser.ParseObject(camera))
            return false;
        if (auto made = camera.TakeCamera())
            camera_ = std::move(made);
        return true;
    }
    return false;
}

std::unique_ptr<norv::lib3d::node::RootNode> SceneLoader::TakeRootNode()
{
    // Leaves root_node_ null, and the parsing methods use it unchecked, so take it only when
    // parsing is done.
    return std::move(root_node_);
}

std::unique_ptr<norv::lib3d::node::Camera> SceneLoader::TakeCamera()
{
    return std::move(camera_);
}

} // namespace game

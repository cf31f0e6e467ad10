/*
 * Draws a scene at regular frames and writes each picture as a PNG file. The constructor sets up
 * the device and the folder, Watch() reads the camera file and hangs its camera under the scene's
 * root, and AfterFrame() draws through that camera. Watch() must succeed before the first drawn
 * frame, because AfterFrame() dereferences the pointer it stores.
 */
#include "level_frames.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "norv/core/gluck.h"
#include "norv/lib3d/node/factory.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "quobble/headless/png_file.h"
#include "quobble/kit/sizes.h"

namespace quobble_tool {

namespace {

const char where[] = "quobble_tool::LevelFrames";

int field_size(float size)
{
    // Rounds a positive size to the nearest pixel: 599.6 becomes 600, where the cast alone would
    // give 599.
    return static_cast<int>(size + 0.5f);
}

// The camera element of a camera file ("Camera" holding one camera node),
// made under the root with the name "Camera" as the game's screens make it.
class CameraFile : public norv::xml::ObjectANSI {
public:
    explicit CameraFile(norv::lib3d::node::Node& root) : root_(root) {}

    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override
    {
        std::unique_ptr<norv::lib3d::node::Node> node(
            norv::lib3d::node::create_by_type(&root_, norv::Atom(name), norv::Atom("Camera")));
        // Null for a node that is no camera as well as for no node at all; either way the file is
        // refused.
        auto* camera = dynamic_cast<norv::lib3d::node::Camera*>(node.get());
        if (camera == nullptr || !parser.ParseObject(*camera))
            return false;
        // Until here a failure deletes the node; from now on the root keeps it and camera_ only
        // points to it.
        node.release();
        camera_ = camera;
        return true;
    }

    norv::lib3d::node::Camera* GetCamera() const { return camera_; }

private:
    norv::lib3d::node::Node& root_;
    norv::lib3d::node::Camera* camera_ = nullptr;
};

} // namespace

LevelFrames::LevelFrames(int every, std::string folder)
    : every_(every),
      folder_(std::move(folder)),
      device_(field_size(Sizes::Instance().GetGameFieldWidth()), field_size(Sizes::Instance().GetGameFieldHeight()),
              where)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
}

void LevelFrames::Watch(norv::lib3d::node::RootNode& root)
{
    const norv::FilesystemString path("data/default.camera", true);
    CameraFile file(root);
    norv::xml::Root document(file, "Camera");
    const auto stream = norv::xml::open_document(path);
    norv::xml::StreamResource parser(stream.get(), path);
    if (!parser.parse(document) || file.GetCamera() == nullptr)
        throw norv::GluckBadResource(where, "load() failed", path);
    camera_ = file.GetCamera();
}

void LevelFrames::AfterFrame(int frame)
{
    // With every_ at 50, frames 50, 100 and 150 are drawn.
    if (frame % every_ != 0)
        return;
    const Frame drawn = device_.Draw(*camera_);
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    headless::write_png(folder_ + name, drawn.width, drawn.height, drawn.pixels);
}

} // namespace quobble_tool

/*
 * Collects the parts of a screen from its XML element and assembles them into a Screen. During
 * parsing OnAttribute and OnNode gather the backend class, scene, controls and properties, and
 * OnEndNode creates the backend. CreateScreen then moves everything out, so one definition yields
 * one screen.
 */
#include "game/screen_definition.h"

#include "game/controls/control.h"
#include "game/properties.h"
#include "game/screen.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/xml/stream_resource.h"
#include "scene_loader.h"

namespace game {

ScreenDefinition::ScreenDefinition(const ScreenBackendFactory& backends) : backends_(backends) {}

ScreenDefinition::~ScreenDefinition()
{
    // The root node is left to member destruction, which comes after this body, so it outlives all
    // three.
    controls_.clear();
    backend_.reset();
    camera_.reset();
}

std::unique_ptr<Screen> ScreenDefinition::CreateScreen(Root& root)
{
    // The first call moves the root node out, so a second one stops here, as does a document
    // without a Scene.
    if (root_node_ == nullptr)
        throw norv::Gluck("game::ScreenDefinition::CreateScreen",
                          "Unable to construct screen without a root node. Maybe you've double-called CreateScreen?");
    auto impl = std::make_unique<ScreenImpl>(root);
    ScreenImpl& screen_impl = *impl;
    auto screen = std::make_unique<Screen>(std::move(impl));
    // Moving the pointer leaves the node at its address, so controls loaded against it still fit.
    screen_impl.TakeScene(std::move(root_node_), std::move(camera_));
    screen_impl.TakeProperties(std::move(properties_));
    for (auto& control : controls_)
        screen_impl.GetControls().AddControl(std::move(control));
    controls_.clear();
    // Comes last because the backend gets its site here, which by now has its scene, properties
    // and controls.
    screen_impl.TakeBackend(std::move(backend_), backend_class_);
    return screen;
}

bool ScreenDefinition::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name,
                                   const norv::String& value)
{
    if (name != "BackendClass")
        return false;
    backend_class_ = value;
    return true;
}

bool ScreenDefinition::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Scene") {
        SceneLoader scene;
        if (!parser.ParseObject(scene))
            return false;
        camera_.reset();
        root_node_ = scene.TakeRootNode();
        camera_ = scene.TakeCamera();
        return true;
    }
    if (name == "Controls") {
        // Controls are loaded against the scene, so Scene must come earlier in the document.
        if (root_node_ == nullptr)
            throw norv::Gluck("game::ScreenDefinition::OnNode",
                              "Cannot load animations if a root screen node isn't defined");
        const controls::ControlCollectionLoaderImpl::FileChain no_files;
        controls::ControlCollectionLoaderImpl controls(root_node_.get(), no_files);
        if (!parser.ParseObject(controls))
            return false;
        // Appending lets several Controls elements add up.
        for (auto& control : controls.Take())
            controls_.push_back(std::move(control));
        return true;
    }
    if (name == "Properties") {
        auto properties = std::make_unique<Properties>();
        if (!parser.ParseObject(*properties))
            return false;
        // A second Properties element replaces the first, but only once it has parsed.
        properties_ = std::move(properties);
        return true;
    }
    return false;
}

bool ScreenDefinition::OnEndNode(norv::xml::StreamResourceImpl&)
{
    // A screen without a BackendClass is valid and simply has no backend.
    if (backend_class_.empty())
        return true;
    backend_ = backends_.CreateBackend(backend_class_);
    if (backend_ == nullptr)
        throw norv::Gluck("game::ScreenDefinition::OnEndNode",
                          "Unable to create screen backend class named \"" + backend_class_ + "\"");
    return true;
}

} // namespace game

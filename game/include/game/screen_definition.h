#pragma once
// A screen file (root "Screen", attribute "BackendClass") as read: the scene
// with its camera ("Scene"), the controls ("Controls", which needs the scene
// first), the property bag ("Properties"), and the backend made by class
// name at the end of the element. CreateScreen moves all of it into a live
// screen.

#include <memory>

#include "game/controls/control_loader.h"
#include "game/screen_backend.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {
class Camera;
class RootNode;
} // namespace norv::lib3d::node

namespace game {

class Properties;
class Root;
class Screen;

class ScreenDefinition : public norv::xml::ObjectANSI {
public:
    explicit ScreenDefinition(const ScreenBackendFactory& backends);
    ~ScreenDefinition() override;

    // Throws norv::Gluck when the definition holds no scene (also after a
    // first call, which moved everything out).
    std::unique_ptr<Screen> CreateScreen(Root& root);

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // Makes the backend; throws norv::Gluck when no creator knows the class.
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

private:
    std::unique_ptr<norv::lib3d::node::RootNode> root_node_;
    std::unique_ptr<norv::lib3d::node::Camera> camera_;
    std::unique_ptr<Properties> properties_;
    std::unique_ptr<ScreenBackend> backend_;
    controls::ControlList controls_;
    const ScreenBackendFactory& backends_;
    norv::String backend_class_;
};

} // namespace game

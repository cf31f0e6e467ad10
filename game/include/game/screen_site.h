#pragma once
// What a screen backend sees of its screen.

namespace norv::lib3d::node {
class RootNode;
}

namespace game::controls {
class ControlCollection;
}

namespace game {

class Properties;
class ServiceProvider;

class ScreenSite {
public:
    virtual controls::ControlCollection& GetControls() = 0;
    virtual norv::lib3d::node::RootNode* GetRootNode() = 0;
    // Null when the screen file has no "Properties".
    virtual Properties* GetProperties() = 0;
    // The framework root's services.
    virtual ServiceProvider& GetServiceProvider() = 0;
    // Switches the screen's pointer input on or off.
    virtual void SetInputEnabled(bool enabled) = 0;

protected:
    ~ScreenSite() = default;
};

} // namespace game

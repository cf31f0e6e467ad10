/*
 * Reads the game's properties from XML and builds the game root from them. Child elements set the
 * window size, load the screen flow and string tables, and note the cursor and debug scene paths.
 * Flow and strings are opened and parsed while the element is being read, but the debug scene
 * waits for CreateRoot. CreateRoot comes after parsing and hands what was gathered to the new
 * root, so it works once per parsed definition. A bad flow, string table or debug scene ends in an
 * exception that carries its path.
 */
#include "game/game_definition.h"

#include <charconv>
#include <functional>

#include "game/debug_service.h"
#include "game/flow/manager.h"
#include "game/frame_rate_overlay.h"
#include "game/resource_path_loader.h"
#include "game/root.h"
#include "game/services/text_service.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/text.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace game {

namespace {

// An element whose only content is "Resource" children; each path goes to
// the element's action as it is read.
class PathElementLoader : public norv::xml::ObjectANSI {
public:
    using Action = std::function<void(const norv::FilesystemString&)>;

    // The action runs inside OnNode, so whatever it throws leaves through the parser's ParseObject
    // call. Several "Resource" children run it once each, in file order.
    explicit PathElementLoader(Action action) : action_(std::move(action)) {}

    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override
    {
        norv::FilesystemString path;
        if (name != "Resource" || !ParseResourcePath(parser, path))
            return false;
        action_(path);
        return true;
    }

private:
    Action action_;
};

// "Debug": the "Activate" flag beside its "Resource".
class DebugLoader : public PathElementLoader {
public:
    // The flag is held by reference and written during parsing, so the caller's variable has to
    // outlive this loader.
    DebugLoader(Action action, bool& active) : PathElementLoader(std::move(action)), active_(active) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        return name == "Activate" && norv::converter::convert(value, &active_);
    }

private:
    bool& active_;
};

// Whole decimal digits within the window's limit.
bool read_side(const norv::String& text, std::uint32_t& side)
{
    std::uint32_t value = 0;
    // from_chars stops at the first character that is no digit, hence the check that it reached
    // the end. "1024" gives 1024, "12px" stops at the p and fails, "-5" fails because an unsigned
    // parse takes no sign, and "99999999999" fails as out of range. On failure side keeps its old
    // value.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    if (text.empty() || error != std::errc() || end != text.end() || value > GameDefinition::max_window_side)
        return false;
    side = value;
    return true;
}

// Both sides start at zero, so a missing attribute looks the same as an explicit "0", and
// ReadWindow turns down both with one test.
class WindowLoader : public norv::xml::ObjectANSI {
public:
    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        if (name == "Width")
            return read_side(value, width);
        if (name == "Height")
            return read_side(value, height);
        return false;
    }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace

GameDefinition::GameDefinition() : loading_root_(norv::Atom("Loading::Root")) {}

GameDefinition::~GameDefinition() = default;

std::unique_ptr<Root> GameDefinition::CreateRoot(norv::lib3d::Application* application)
{
    auto root = std::make_unique<Root>(application);
    root->TakeServices(services_);
    // The service now belongs to the root's registry. Dropping the pointer keeps a later "Strings"
    // element from loading into a service this definition no longer holds.
    text_service_ = nullptr;
    root->RegisterService(std::make_unique<DebugService>());
    // The factories go in before the flow manager, because Root::SetFlowManager passes the root's
    // selector and trigger factories on to the flow at that moment. Set afterwards, they would not
    // reach it.
    root->GetBackendFactory() = backends_;
    root->GetSelectorFactory() = selectors_;
    root->GetTriggerFactory() = triggers_;
    root->SetFlowManager(std::move(flow_));
    // If the debug scene fails to load, the exception destroys the half-built root on its way out,
    // and the flow that was moved into it goes too.
    if (debug_active_)
        root->SetOverlay(LoadDebugScene());
    return root;
}

// An unknown element returns false, as does one whose own parse fails. Elements may come in any
// order, since nothing here depends on an earlier one.
bool GameDefinition::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Window")
        return ReadWindow(parser);
    if (name == "ScreenFlow")
        return ReadScreenFlow(parser);
    if (name == "Strings")
        return ReadStrings(parser);
    if (name == "Cursor") {
        PathElementLoader cursor([this](const norv::FilesystemString& path) { cursor_path_ = path; });
        return parser.ParseObject(cursor);
    }
    if (name == "Debug")
        return ReadDebug(parser);
    return false;
}

bool GameDefinition::ReadWindow(norv::xml::StreamResourceImpl& parser)
{
    WindowLoader window;
    if (!parser.ParseObject(window))
        return false;
    // Checked after the whole element is read, since the attributes arrive one at a time. With
    // Width="800" and no Height, the height is still 0 here and the exception follows.
    window_width_ = window.width;
    window_height_ = window.height;
    if (window_width_ == 0 || window_height_ == 0)
        throw norv::Gluck("game::GameDefinition::OnNode",
                          "Screen node in game properties should specify both width and height");
    return true;
}

bool GameDefinition::ReadScreenFlow(norv::xml::StreamResourceImpl& parser)
{
    PathElementLoader flow([this](const norv::FilesystemString& path) {
        // The new manager is filled on the side and replaces flow_ only after a complete parse, so
        // a failed file leaves an earlier flow in place.
        auto manager = std::make_unique<flow::Manager>();
        // Declared outside the try block so that a parse returning false and one throwing Gluck
        // both end in the single exception below, which names the file.
        bool loaded = false;
        try {
            norv::xml::Root root(*manager, "Flow");
            const auto stream = norv::xml::open_document(path);
            // The parser gets a raw pointer to the stream. Declaring the stream first makes it
            // outlive the parser.
            norv::xml::StreamResource flow_parser(stream.get(), path);
            loaded = flow_parser.parse(root);
        } catch (const norv::Gluck& failure) {
            // Malformed: reported below like any flow that does not load.
            norv::log_wrapped(failure);
        }
        if (!loaded)
            throw norv::GluckBadResource("game::flow::FlowDefinition::OnNode", "load() failed", path);
        flow_ = std::move(manager);
    });
    return parser.ParseObject(flow);
}

bool GameDefinition::ReadStrings(norv::xml::StreamResourceImpl& parser)
{
    PathElementLoader strings([this](const norv::FilesystemString& path) {
        // A second table reloads the service the first one made.
        std::unique_ptr<TextServiceImpl> made;
        if (text_service_ == nullptr) {
            made = std::make_unique<TextServiceImpl>();
            text_service_ = made.get();
        }
        const auto stream = norv::xml::open_document(path);
        if (!text_service_->Load(stream.get())) {
            // When this call made the service, it is freed as the exception leaves, so the pointer
            // must not keep its address. A service registered by an earlier table stays, and so
            // does the pointer to it.
            if (made != nullptr)
                text_service_ = nullptr;
            throw norv::GluckBadResource("game::StringsDefinition::OnNode", "Text service couldn't parse resource",
                                         path);
        }
        // Registered only after a successful load, so the registry does not receive a service
        // whose first table failed.
        if (made != nullptr)
            services_.RegisterService<TextService>(std::move(made));
    });
    return parser.ParseObject(strings);
}

bool GameDefinition::ReadDebug(norv::xml::StreamResourceImpl& parser)
{
    DebugLoader debug([this](const norv::FilesystemString& path) { debug_scene_path_ = path; }, debug_active_);
    return parser.ParseObject(debug);
}

std::unique_ptr<FrameRateOverlay> GameDefinition::LoadDebugScene()
{
    constexpr const char* where = "game::GameDefinition::CreateRoot";
    // Opening the file first tells a missing scene from one that does not parse, and gives each
    // its own message.
    if (norv::xml::open_document(debug_scene_path_) == nullptr)
        throw norv::GluckBadResource(where, "Failed to load", debug_scene_path_);
    // Clears nodes left from an earlier load, which the searches by name below could otherwise
    // find in place of the new ones.
    loading_root_.delete_children();
    if (!norv::lib3d::node::load_scene_into(loading_root_, debug_scene_path_))
        throw norv::GluckBadResource(where, "Parse failed", debug_scene_path_);
    static const norv::Atom camera_name("Camera");
    static const norv::Atom fps_name("FPS");
    norv::lib3d::node::Node* camera = nullptr;
    // Looks at direct children only and takes the first one named "Camera"; a camera deeper in the
    // scene does not count.
    for (norv::lib3d::node::Node* child : loading_root_.get_children()) {
        if (child->get_name() == camera_name) {
            camera = child;
            break;
        }
    }
    norv::lib3d::node::Node* found = loading_root_.find_node(fps_name, true);
    auto* fps = found != nullptr ? norv::lib3d::node::node_cast<norv::lib3d::node::Text>(found) : nullptr;
    if (camera == nullptr || fps == nullptr)
        throw norv::GluckBadResource(where, "Parse failed", debug_scene_path_);
    // The text and camera remain nodes under loading_root_, a member of this definition. Another
    // call to this method deletes them before loading afresh.
    return std::make_unique<FrameRateOverlay>(*fps, *camera);
}

} // namespace game

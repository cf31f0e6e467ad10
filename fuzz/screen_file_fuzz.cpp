// Builds a screen from any bytes taken as its screen file, beside a scene, a
// camera file and a flow that the screen may name. Everything a bad file
// does must end in the engine's exception.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/debug_service.h"
#include "game/root.h"
#include "game/screen.h"
#include "game/screen_backend.h"
#include "game/screen_reference.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/node/factory.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/resource_manager.h"
#include "norv/resource/source.h"

namespace {

// The bytes of the current run. The engine outlives a run while its resources stay the same, so
// the entry point refills this string before the screen is built, and Files::open looks at it anew
// on each call.
std::string input;

class Files : public norv::resource::Source {
public:
    bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
    std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString& name) override
    {
        // a.scene pulls in b.scene, so a screen can reach a nested load, and self.camera names
        // itself, so a screen that names it asks for a camera file that leads back to itself.
        static const std::map<std::string, std::string> files = {
            {"data/a.scene", "<Scene><Node Name='n' Children='data/b.scene'/></Scene>"},
            {"data/b.scene", "<Scene><Node Name='m'/></Scene>"},
            {"data/view.camera", "<Camera><CameraParallel Width='8' Height='6'/></Camera>"},
            {"data/self.camera", "<Camera><Resource Path='data/self.camera'/></Camera>"},
        };
        const std::string text(name.get_text().begin(), name.get_text().end());
        // The screen's own name gives the fuzzed bytes and a name in the map gives its fixed text.
        // Any other name leaves content null, so open returns null.
        const std::string* content = text == "data/fuzz.screen" ? &input : nullptr;
        if (const auto found = files.find(text); found != files.end())
            content = &found->second;
        if (content == nullptr)
            return nullptr;
        // The stream gets a copy of its own, so refilling input for the next run cannot change one
        // already handed out.
        return std::make_unique<norv::resource::MemoryResource>(std::vector<char>(content->begin(), content->end()));
    }
};

class Backend : public game::ScreenBackend {
public:
    void Update(double) override {}
    void OnInitialized() override {}
};

// Members are built in the order declared and destroyed in reverse, so the log is there before the
// rest and goes last.
struct Engine {
    norv::logs::Creator logs{"fuzz"};
    norv::animate::Soul::Creator souls;
    norv::lib3d::node::EngineNodeTypes types;
    norv::resource::Creator resources{[] { return std::unique_ptr<norv::resource::Source>(new Files); }};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    input.assign(reinterpret_cast<const char*>(data), size);
    game::Root root(nullptr);
    root.RegisterService(std::make_unique<game::DebugService>());
    root.GetBackendFactory().RegisterBackendCreator("B", [] { return std::make_unique<Backend>(); });
    game::StaticResourceScreenReference reference(norv::FilesystemString("data/fuzz.screen", true));
    try {
        // Declared after root and inside the try, so the screen is destroyed before root, also
        // when Update throws.
        std::unique_ptr<game::Screen> screen = reference.ConstructScreen(root);
        root.Update(0);
    } catch (const norv::Gluck&) {
    }
    return 0;
}

// Reads any bytes as a controls file (root "Controls") under a small scene,
// beside controls files that it may include, then updates each control it
// made and drives it with a press, a drag and a release. Everything a bad
// file does must end in the engine's exception.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "game/controls/control_loader.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace {

struct Engine {
    norv::logs::Creator logs{"fuzz"};
    norv::animate::Soul::Creator souls;
    norv::lib3d::node::EngineNodeTypes types;
};

// The input as data/fuzz.controls, beside files it may include.
norv::testing_support::RecordingSource::Contents files(const std::uint8_t* data, std::size_t size)
{
    return {
        {"data/fuzz.controls", std::string(reinterpret_cast<const char*>(data), size)},
        {"data/more.controls", "<Controls><Slider Name='s'><HitTest><Rectangle Value='0 0 10 10'/></HitTest>"
                               "</Slider></Controls>"},
        {"data/self.controls", "<Controls><Resource Path='data/self.controls'/></Controls>"},
    };
}

void drive(game::controls::ControlImpl& impl)
{
    impl.Update(0.016);
    impl.GetBounds();
    impl.OnPress({1.0f, 1.0f});
    impl.Update(0.016);
    impl.OnMove({40.0f, -30.0f});
    impl.Update(0.016);
    impl.OnMove({-400.0f, 300.0f});
    impl.OnRelease({-400.0f, 300.0f});
    impl.OnPointerAction({-400.0f, 300.0f});
    impl.Update(0.5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    const norv::resource::Creator resources([contents = files(data, size)] {
        return std::unique_ptr<norv::resource::Source>(
            std::make_unique<norv::testing_support::RecordingSource>(contents));
    });
    norv::lib3d::node::RootNode root(norv::Atom("root"));
    auto* panel = new norv::lib3d::node::Node(norv::Atom("panel"), &root);
    new norv::lib3d::node::Node(norv::Atom("knob"), panel);
    const game::controls::ControlCollectionLoaderImpl::FileChain no_files;
    game::controls::ControlCollectionLoaderImpl loader(&root, no_files);
    try {
        const norv::FilesystemString path("data/fuzz.controls", true);
        const auto stream = norv::resource::open(path);
        norv::xml::StreamResource parser(stream.get(), path);
        norv::xml::Root document(loader, "Controls");
        if (!parser.parse(document))
            return 0;
        for (const auto& control : loader.Take()) {
            if (game::controls::ControlImpl* impl = control->GetImpl())
                drive(*impl);
        }
    } catch (const norv::Gluck&) {
    }
    return 0;
}

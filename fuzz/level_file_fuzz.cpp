// Reads any bytes as a level file under the game's camera and sizes, through
// the loader a level starts with, and reads back every record. Everything a
// bad file does must end in the engine's exception.

#include <cstddef>
#include <cstdint>

#include "game_files_fuzz.h"
#include "norv/core/gluck.h"
#include "quobble/play/level_loader.h"

namespace {

const char level_name[] = "data/levels/std01.xml";

// The content's camera and wide sizes: a 960 x 640 field.
const fuzz_support::GameFiles::Files game_files = {
    {"data/default.camera", "<Camera><CameraParallel Width='960' Height='640'/></Camera>"},
    {"data/sizes.xml", "<Sizes><GameScreen Width='1136' Height='640'/>"
                       "<GameField Width='960' Height='640' OffsetX='88'/></Sizes>"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_support::GameFiles files(level_name, game_files);
    files.SetInput(data, size);
    try {
        const LevelLoader loader(norv::FilesystemString(level_name, true));
        volatile float sum = loader.GetScale() + loader.GetFrame().width;
        for (const LevelLoader::ShapeRecord& shape : loader.GetShapes())
            sum = sum + shape.x + shape.y;
        for (const LevelLoader::CannonRecord& cannon : loader.GetCannons())
            sum = sum + cannon.weight + cannon.rectangle.width + cannon.destination.height;
        sum = sum + static_cast<float>(loader.GetDecorations().size());
    } catch (const norv::Gluck&) {
    }
    return 0;
}

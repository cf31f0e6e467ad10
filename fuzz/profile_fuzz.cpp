// Loads the players from any bytes: the first byte says how many of the
// following bytes (up to eight) are the settings file, the rest is the first
// profile file. Bad files must load as far as they go, and what was loaded
// must save and load back to the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "norv/core/log.h"
#include "norv/core/scoped_variable.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "quobble/kit/byte_stream_memory.h"
#include "quobble/profiles/player_manager.h"

namespace {

const norv::testing_support::RecordingSource::Contents content = {
    {"data/levels/levels.list", "<Levels><Level Number='1' Free='true'/><Level Number='2'/><Zen Number='1'/></Levels>"},
    {"data/achievements/achievements.xml",
     "<A><Achievement Name='Zebra' Index='1'><Title Value='z'/><Description>d</Description></Achievement></A>"},
};

// The profile folder lives in a temporary folder of the run's own, set
// before any path is made.
struct Engine {
    norv::testing_support::TempFolder data;
    norv::testing_support::ScopedVariable data_home{"XDG_DATA_HOME", data.path()};
    norv::logs::Creator logs{"fuzz"};
    norv::resource::Creator resources{
        [] { return std::unique_ptr<norv::resource::Source>(new norv::testing_support::RecordingSource(content)); }};
};

std::vector<char> saved(const Player& player)
{
    ByteStreamMemory stream;
    player.Save(stream);
    return stream.GetBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t settings = size == 0 ? 0 : std::min<std::size_t>(bytes[0] % 9, size - 1);
    const std::size_t profile = size == 0 ? 0 : 1 + settings;
    engine.data.write("tervane/quobble/settings.dat", std::string(bytes + std::min<std::size_t>(1, size), settings));
    engine.data.write("tervane/quobble/profile0.dat", std::string(bytes + profile, size - profile));

    PlayerManager::Reset();
    PlayerManager& players = PlayerManager::Instance();
    const Player& current = players.GetCurrentPlayer();
    const std::vector<char> first = saved(current);
    ByteStreamMemory stream(first);
    Player again(0);
    again.Load(stream);
    if (saved(again) != first)
        std::abort();
    PlayerManager::Reset();
    return 0;
}

#include "truetext/library.h"

#include "ftcache.h"
#include "ftutils.h"

namespace TrueText {

void init()
{
    ftcache::Globals& state = ftcache::globals();
    if (const FT_Error error = FT_Init_FreeType(&state.library))
        ftcache::fail(error, ftutils::ftutils_path, 80);
    state.registry = new FaceRegistry;
    // 0 asks for FreeType's default limits: 2 faces, 4 sizes, 200000 bytes.
    if (const FT_Error error = FTC_Manager_New(state.library, 0, 0, 0, ftcache::request_face, nullptr, &state.manager))
        ftcache::fail(error, ftutils::ftcache_path, 79);
    if (const FT_Error error = FTC_CMapCache_New(state.manager, &state.cmaps))
        ftcache::fail(error, ftutils::ftcache_path, 80);
    if (const FT_Error error = FTC_ImageCache_New(state.manager, &state.images))
        ftcache::fail(error, ftutils::ftcache_path, 81);
}

void shutdown()
{
    ftcache::Globals& state = ftcache::globals();
    // The manager closes its faces first, so the close functions still find
    // the registry.
    if (state.manager != nullptr)
        FTC_Manager_Done(state.manager);
    delete state.registry;
    if (state.library != nullptr)
        FT_Done_FreeType(state.library);
    state = ftcache::Globals{};
}

bool is_initialised()
{
    return ftcache::globals().library != nullptr;
}

} // namespace TrueText

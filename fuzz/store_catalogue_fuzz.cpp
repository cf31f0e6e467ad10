// Reads any bytes as the store's catalogue, "data/store/store.xml", and looks
// up each entry by position and one by identifier, as the store screens do.
// Everything a bad file does must end in the engine's exception.

#include <cstddef>
#include <cstdint>

#include "game_files_fuzz.h"
#include "norv/core/gluck.h"
#include "quobble/profiles/store_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_support::GameFiles files("data/store/store.xml", {});
    files.SetInput(data, size);
    StoreManager::Reset();
    try {
        const StoreManager& store = StoreManager::Instance();
        for (int index = 0; index < store.GetPurchaseCount(); ++index)
            store.GetPurchase(index);
        store.FindPurchase("mana_endless");
    } catch (const norv::Gluck&) {
    }
    StoreManager::Reset();
    return 0;
}

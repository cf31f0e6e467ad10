// Reads any bytes as "data/balance.xml". The file is optional: whatever it
// holds, the tuning values read without an exception.

#include <cstddef>
#include <cstdint>

#include "game_files_fuzz.h"
#include "quobble/profiles/balance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_support::GameFiles files("data/balance.xml", {});
    files.SetInput(data, size);
    Balance::Reset();
    const Balance& balance = Balance::Instance();
    // Kept, not added up: the values may be anything within int.
    volatile int values[] = {balance.GetManaPerMonsterTap(), balance.GetManaPerMonsterTapInRedZone(),
                             balance.GetManaPerFishTap(),    balance.GetMoneybagsScore(),
                             balance.GetEpicfailScore(),     balance.GetZenPrice()};
    static_cast<void>(values);
    Balance::Reset();
    return 0;
}

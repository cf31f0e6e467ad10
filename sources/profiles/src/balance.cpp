/*
 * Takes the game's balance figures from "data/balance.xml" when a Balance is made. The file is
 * parsed whole into a property set, then each figure is looked up by its key and overwritten only
 * if the value there is a finite number. A missing or malformed file, an absent key or a bad value
 * leaves the default in place.
 */
#include "quobble/profiles/balance.h"

#include <cmath>
#include <limits>

#include "game/properties.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace {

const char file_name[] = "data/balance.xml";

// Null when the file is missing or does not parse.
std::unique_ptr<game::Properties> read_file()
{
    const norv::FilesystemString name(file_name, true);
    const auto stream = norv::xml::open_document(name);
    if (!stream)
        return nullptr;
    // The set is dropped when parsing fails, so values read before the error never reach a
    // Balance.
    auto properties = std::make_unique<game::Properties>();
    try {
        norv::xml::Root root(*properties, "Balance");
        norv::xml::StreamResource parser(stream.get(), name);
        if (parser.parse(root))
            return properties;
    } catch (const norv::Gluck&) {
        // Malformed: the defaults hold, as for a missing file.
    }
    return nullptr;
}

void read_value(game::Properties& properties, const char* key, int* value)
{
    const norv::Atom name(key);
    if (properties.FindText(name) == nullptr)
        return;
    // NaN as the fallback cannot pass for a figure, as 0 or the default would; an infinity is
    // refused too.
    if (!std::isfinite(properties.GetDouble(name, std::numeric_limits<double>::quiet_NaN()))) {
        norv::logs::log() << norv::logs::warning << file_name << ": " << key
                          << " is not a number; the default is kept\n";
        return;
    }
    *value = properties.GetInt(name, *value);
}

} // namespace

Balance::Balance()
{
    const std::unique_ptr<game::Properties> properties = read_file();
    if (!properties)
        return;
    read_value(*properties, "ManaPerMonsterTap", &mana_per_monster_tap_);
    read_value(*properties, "ManaPerMonsterTapInRedZone", &mana_per_monster_tap_in_red_zone_);
    read_value(*properties, "ManaPerFishTap", &mana_per_fish_tap_);
    read_value(*properties, "MoneybagsScore", &moneybags_score_);
    read_value(*properties, "EpicfailScore", &epicfail_score_);
    read_value(*properties, "ZenPrice", &zen_price_);
}

/*
 * Fills a collection with its achievements, pairing each rule class with the name it goes by. That
 * name ties the parts together: it selects the description in the document, ends the cheat code
 * and identifies the entry in a save. The collection's constructor calls this, so the set is
 * complete before a profile's data is loaded into it.
 */
#include "quobble/achievements/achievement_registry.h"

#include "quobble/achievements/achievement_collection.h"
#include "quobble/achievements/achievement_level_end_rules.h"
#include "quobble/achievements/achievement_play_rules.h"
#include "quobble/achievements/achievement_total_rules.h"
#include "quobble/achievements/achievement_turn_rules.h"
#include "quobble/achievements/achievement_water_rules.h"

void RegisterAchievements(AchievementCollection& collection, const AchievementDocument& document)
{
    // Changing one of these strings reaches further than this list. Load no longer finds an entry
    // saved under the old name and stops there, leaving the later entries unread, and the
    // document's Name attribute has to change too or the description falls back to its default.
    collection.Register<AchievementMonsterFinger>("MonsterFinger", document);
    collection.Register<AchievementNarrowEscape>("NarrowEscape", document);
    collection.Register<AchievementFeedTheFish>("FeedTheFish", document);
    collection.Register<AchievementRainbow>("Rainbow", document);
    collection.Register<AchievementMassDiving>("MassDiving", document);
    collection.Register<AchievementOverboard>("Overboard", document);
    collection.Register<AchievementShortNight>("ShortNight", document);
    collection.Register<AchievementQuickDiver>("QuickDiver", document);
    collection.Register<AchievementHomelessMonsters>("HomelessMonsters", document);
    collection.Register<AchievementGlobalWarming>("GlobalWarming", document);
    collection.Register<AchievementLetemFly>("LetemFly", document);
    collection.Register<AchievementMoneyBags>("Moneybags", document);
    collection.Register<AchievementChainMaster>("ChainMaster", document);
    collection.Register<AchievementChainLightnings>("ChainLightnings", document);
    collection.Register<Achievement5050>("5050", document);
    collection.Register<AchievementBlackJack>("BlackJack", document);
    collection.Register<AchievementEpicFail>("EpicFail", document);
    collection.Register<AchievementAesthete>("Aesthete", document);
    collection.Register<AchievementKaleidoscope>("Kaleidoscope", document);
    collection.Register<AchievementMonsterMafia>("MonsterMafia", document);
    collection.Register<AchievementColorManiac>("ColorManiac", document);
    collection.Register<AchievementZebra>("Zebra", document);
    collection.Register<AchievementCaviar>("Caviar", document);
    // Here, as with Moneybags, the string is not just the class name without its prefix. The
    // document and the save know only the string, so the class can be renamed freely but the
    // string can't.
    collection.Register<AchievementBillionaire>("WhoWantstoBeaBillionaire", document);
    collection.Register<AchievementIceBaby>("IceBaby", document);
    collection.Register<AchievementTitanic>("Titanic", document);
    collection.Register<AchievementRustyAnchor>("RustyAnchor", document);
    collection.Register<AchievementScrapMetal>("ScrapMetal", document);
    collection.Register<AchievementCharmed>("Charmed", document);
    collection.Register<AchievementHungryFish>("HungryFish", document);
    collection.Register<AchievementNerd>("Nerd", document);
    // Since entries are matched by name, an achievement that an older save doesn't mention simply
    // keeps its initial state.
    collection.Register<AchievementComeThroughUnscathed>("ComeThroughUnscathed", document);
}

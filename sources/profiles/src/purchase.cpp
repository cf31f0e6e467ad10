/*
 * Turns one XML element into a Purchase, checking that Points is a whole number and naming the
 * file in the error when it is not.
 */
#include "quobble/profiles/purchase.h"

#include <optional>

#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"

Purchase ReadPurchase(const norv::xml::parser::Node& element, const norv::FilesystemString& file)
{
    Purchase purchase;
    const std::optional<int> points = ParseWholeInt(element.GetAttribute("Points"));
    if (!points)
        throw norv::GluckBadResource("StoreManager::StoreManager", "Invalid number: Points", file);
    purchase.points = *points;
    purchase.identifier = element.GetAttribute("Identifier");
    // The parser has checked that the file is UTF-8.
    purchase.price = element.GetAttributeW("Price");
    purchase.text = element.GetAttributeW("Text");
    // Any text other than "true", such as "1", leaves this false.
    purchase.zen_unlock = element.GetAttribute("ZenUnlock") == "true";
    return purchase;
}

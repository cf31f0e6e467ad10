#pragma once
// One entry of the store's catalogue: what a click on it grants.

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/xml/parser/node.h"

struct Purchase {
    // Mana points added to the current player's points.
    int points = 0;
    // The key the store looks the entry up by; empty when absent.
    norv::String identifier;
    // Display text, shown unchanged.
    norv::WString price;
    // The description; the store screen turns its two-character sequences
    // "\n" and "\t" into a new line and a tab.
    norv::WString text;
    // Whether buying it unlocks Zen mode.
    bool zen_unlock = false;
};

// The entry a "Purchase" element of the catalogue file describes. "ZenUnlock"
// counts only as exactly "true". A "Points" that is not a whole decimal
// number within int throws norv::GluckBadResource naming the file.
Purchase ReadPurchase(const norv::xml::parser::Node& element, const norv::FilesystemString& file);

#pragma once
// The store's catalogue, "data/store/store.xml": one entry per "Purchase"
// child of the root element, in file order. The store screens give the
// entries fixed roles by position.

#include <vector>

#include "quobble/kit/game_singleton.h"
#include "quobble/profiles/purchase.h"

// Made on first use, reading the file (again after a Reset). A missing or
// malformed file, or an entry ReadPurchase refuses, throws
// norv::GluckBadResource naming the file.
class StoreManager : public GameSingleton<StoreManager> {
public:
    // Throws norv::Gluck naming the file when the catalogue has no entry
    // there.
    const Purchase& GetPurchase(int index) const;
    // The first entry whose identifier is exactly that text, else the first
    // entry; throws norv::Gluck naming the file when there is none.
    const Purchase& FindPurchase(const norv::String& identifier) const;
    int GetPurchaseCount() const { return static_cast<int>(purchases_.size()); }

private:
    friend class GameSingleton<StoreManager>;

    StoreManager();

    std::vector<Purchase> purchases_;
};

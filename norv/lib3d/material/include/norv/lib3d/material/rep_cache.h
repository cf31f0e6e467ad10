#pragma once
// The shared representations of pictures: one global cache per kind of rep,
// a map from the rep's key to the rep and its number of users. The first
// user of a key makes the rep, the last one destroys it; the map exists
// while it holds entries. Main thread only.

#include <map>
#include <memory>

namespace norv::lib3d::material {

template <class Key, class Rep>
class RepCache {
public:
    struct Entry {
        std::unique_ptr<Rep> rep;
        int uses = 0;
    };
    using Map = std::map<Key, Entry>;
    using Item = typename Map::value_type;

    // Finds or makes the rep of the key and counts one more user.
    static Item* acquire(const Key& key)
    {
        if (map_ == nullptr)
            map_ = new Map;
        auto found = map_->find(key);
        if (found == map_->end()) {
            auto rep = std::make_unique<Rep>(key);
            found = map_->emplace(key, Entry{std::move(rep), 0}).first;
        }
        ++found->second.uses;
        return &*found;
    }

    // One user fewer; the last one destroys the rep.
    static void release(Item* item)
    {
        if (--item->second.uses > 0)
            return;
        map_->erase(item->first);
        if (map_->empty()) {
            delete map_;
            map_ = nullptr;
        }
    }

    // In key order; null while no rep exists.
    static Map* get_map() { return map_; }

private:
    static inline Map* map_ = nullptr;
};

// A counted handle on one cache entry: copies count as users too.
template <class Cache>
class RepReference {
public:
    using Item = typename Cache::Item;

    template <class Key>
    explicit RepReference(const Key& key) : item_(Cache::acquire(key))
    {
    }
    RepReference(const RepReference& other) : item_(other.item_) { ++item_->second.uses; }
    RepReference& operator=(const RepReference&) = delete;
    ~RepReference() { Cache::release(item_); }

    const auto& get_key() const { return item_->first; }
    auto& get_rep() const { return *item_->second.rep; }

private:
    Item* item_;
};

} // namespace norv::lib3d::material

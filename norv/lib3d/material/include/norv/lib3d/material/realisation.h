#pragma once
// The realisation pumps of the material caches. Each walks its cache in key
// order and loads the reps that are not realised; the application runs them
// every frame within a time budget, in its pumping order.

namespace norv::lib3d::material {

// One pump over Cache. elapsed() answers the seconds since the frame's pumps
// began; once it exceeds budget after a load, the pump loads no more, but it
// always loads its first pending rep. Answers how many reps were pending when
// visited (those realised by this call included). Load failures propagate.
template <class Cache, class Elapsed>
int pump(const Elapsed& elapsed, double budget)
{
    auto* map = Cache::get_map();
    if (map == nullptr)
        return 0;
    int pending = 0;
    bool spent = false;
    for (auto& [key, entry] : *map) {
        if (entry.rep->is_realised())
            continue;
        ++pending;
        if (spent)
            continue;
        entry.rep->load(key);
        spent = budget < elapsed();
    }
    return pending;
}

// Every material pump once, without a budget: simple textures, atlases,
// cube textures, flip-book frame lists, flip-book frames.
int realise_pending();

} // namespace norv::lib3d::material

#pragma once
// Lets the game's objects find the current instance of a class (the running
// level, the HUD) without passing pointers around: one slot per class, keyed
// by a type id. A class gets its id the first time it asks, from one counter
// starting at 0, and keeps it for the run; ids depend on that order and are
// never stored. Main thread only.

#include <map>

class InstanceRegistry {
public:
    template <class T>
    static int TypeId()
    {
        static const int id = NextTypeId();
        return id;
    }

    // The slot of that type id, made holding null on first asking; the caller
    // reads or writes the instance through it.
    static void*& Slot(int type_id);
    // Empties every slot; the type ids stay. For tests, between cases.
    static void Reset();

private:
    static int NextTypeId();
    static std::map<int, void*>& Slots();
};

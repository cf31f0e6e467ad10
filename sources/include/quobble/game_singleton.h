#pragma once
// The game's singletons: made on first use and kept until the process ends
// or Reset drops them (a later Instance then makes a fresh one). The derived
// class keeps its constructor private and befriends this base.

#include <memory>

#include "norv/core/singleton.h"

template <class T>
class GameSingleton : public norv::Singleton<T> {
public:
    static T& Instance()
    {
        std::unique_ptr<T>& slot = Slot();
        if (!slot)
            slot.reset(new T);
        return *slot;
    }

    static void Reset() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

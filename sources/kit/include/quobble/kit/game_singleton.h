#pragma once
// The game's singletons: made on first use through Instance() and then kept
// to the end of the process (the game never destroys one while it runs, and
// none must outlive the engine's tables at exit, so none is destroyed at
// exit either). The derived class keeps its constructor private and
// befriends this base. Main thread only.

#include "norv/core/singleton.h"

template <class T>
class GameSingleton : public norv::Singleton<T> {
public:
    static T& Instance()
    {
        if (instance_ == nullptr)
            instance_ = new T();
        return *instance_;
    }

    static bool Exists() { return instance_ != nullptr; }

    // Deletes the instance; the next Instance() makes a fresh one. For tests,
    // between cases, and for tools that end the engine before they exit.
    static void Reset()
    {
        T* const old = instance_;
        instance_ = nullptr;
        delete old;
    }

private:
    static inline T* instance_ = nullptr;
};

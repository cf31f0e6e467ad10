#pragma once
// The game's singletons: made on first use through Instance() and then kept
// to the end of the process (the game never destroys one while it runs, and
// none must outlive the engine's tables at exit). A class derives from
// LazySingleton<itself> and befriends it when its constructor is private.
// Main thread only.

template <class T>
class LazySingleton {
public:
    static T& Instance()
    {
        if (instance_ == nullptr)
            instance_ = new T();
        return *instance_;
    }

    // Deletes the instance; the next Instance() makes a new one. For tests,
    // between cases.
    static void ResetInstance()
    {
        T* const old = instance_;
        instance_ = nullptr;
        delete old;
    }

private:
    static inline T* instance_ = nullptr;
};

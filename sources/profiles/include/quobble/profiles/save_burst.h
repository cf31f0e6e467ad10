#pragma once
// The saves of one moment (shut-down, a level's end, a deleted player) as
// one: should any of them fail, the player is told once, by a message box
// naming the profile folder, when the outermost burst ends. The game then
// goes on. Main thread only.

class SaveBurst {
public:
    SaveBurst();
    ~SaveBurst();
    SaveBurst(const SaveBurst&) = delete;
    SaveBurst& operator=(const SaveBurst&) = delete;

    // A save of the running burst failed.
    static void Failed();
};

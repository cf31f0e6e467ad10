#pragma once
// Feeds every typed character to every cheat code. It listens to the input
// manager, so it must first be asked for while one exists.

#include <memory>
#include <vector>

#include "norv/input/listener.h"
#include "quobble/kit/cheat_code.h"
#include "quobble/kit/game_singleton.h"

// Made on first use with the mana code and the map code; a Reset drops
// every code.
class CheatManager : public GameSingleton<CheatManager>, public norv::input::Listener {
public:
    // Kept after the codes already there; the manager owns it.
    CheatCode& AddCheat(std::unique_ptr<CheatCode> code);
    // Deletes the code when the manager holds it.
    void RemoveCheat(const CheatCode* code);
    int GetCount() const { return static_cast<int>(codes_.size()); }
    // Differs between managers, so a code kept from before a Reset is not
    // looked for in the new one.
    int GetSerial() const { return serial_; }

    // Fills the mana while a level runs.
    CheatCode& GetManaCode() { return *mana_code_; }
    // The level map's shortcut.
    CheatCode& GetMapCode() { return *map_code_; }

    // Typed characters of the "Keyboard"; the event stays unhandled, so the
    // listeners after this one see it too.
    void on_event(norv::input::Event& event) override;

private:
    friend class GameSingleton<CheatManager>;

    CheatManager();

    static inline int next_serial_ = 0;
    int serial_ = next_serial_++;
    std::vector<std::unique_ptr<CheatCode>> codes_;
    CheatCode* mana_code_;
    CheatCode* map_code_;
};

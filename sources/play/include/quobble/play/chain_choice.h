#pragma once
// The chain a scripted "tap-chain" collects, the same in the developer
// tool's level runs and the game's headless runs.

class Level;
class Shape;

struct ChainChoice {
    // Null when the level is not running or no chain is long enough.
    Shape* shape = nullptr;
    // The chain's length; with no shape, the longest length that was not
    // enough (the minimum length less one).
    int length = 0;
};

// The first living character of the level's shape list whose chain is at
// least the level's minimum chain length and longer than the chain of every
// character before it.
ChainChoice ChooseChain(Level& level);

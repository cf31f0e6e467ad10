/*
 * Holds one run-wide flag, false at first, which callers change through the reference.
 */
#include "quobble/zen_mode.h"

bool& ZenModeSelected() {
    static bool selected = false;
    return selected;
}

/*
 * Holds one program-wide flag, false at first, which callers read and write through the returned
 * reference.
 */
#include "quobble/menus/zen_mode.h"

bool& ZenModeSelected() {
    static bool selected = false;
    return selected;
}

#pragma once
// The mode the main menu chose for the level map: true for Zen, false for
// Standard. Process-wide, as the menu that sets it is gone by the time the
// map reads it.

bool& ZenModeSelected();

#pragma once
// The page the level map shows a mode on (0 Standard, 1 Zen) when it is
// next built: process-wide, never saved. The main menu sets both at its
// first setup of a run; the map keeps them as the player pages.

int& RememberedLevelPage(int mode);

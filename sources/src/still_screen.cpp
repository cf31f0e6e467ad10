/*
 * Gives screens with nothing to do per frame empty hooks.
 */
#include "quobble/still_screen.h"

void StillScreen::Update(double) {}

void StillScreen::OnInitialized() {}

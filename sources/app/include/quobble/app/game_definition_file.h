#pragma once
// The game definition file (root element "Game"), read as the game starts
// from it.

#include "norv/core/filesystem_string.h"

namespace game {
class GameDefinition;
}

// Reads the file at path into the definition. A file that cannot be opened
// or does not parse throws norv::GluckBadResource "Failed to load root game
// resource" naming it; a file it names that fails (a screen, the strings)
// throws that file's own error.
void ReadGameDefinition(game::GameDefinition& definition, const norv::FilesystemString& path);

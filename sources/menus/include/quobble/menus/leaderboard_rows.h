#pragma once
// The rows of the leaderboards screen: per mode, Standard in the first
// column and Zen in the next, the table's records with the local players'
// totals ranked in, each a copy of the scene's "Score" row.

#include "norv/lib3d/node/node.h"

// Under root: the row template "Score" (a direct child, with the texts
// "Name" and "Value" directly under it) and "ScoreOffset" (a direct child,
// whose position is the column step in x and the row step in y). Row k of
// mode m goes to the template's position + (m x column step, -k x row step),
// reading "K. " and the name, and the score with separators; then the
// template goes. Reads the table on its first use. Throws norv::Gluck
// (where, "Node \"NAME\" not found") for a missing part, and the table's
// norv::GluckBadResource.
void MakeLeaderboardRows(norv::lib3d::node::Node& root, const char* where);

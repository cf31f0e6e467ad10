#pragma once
// Numbers written in the game's data files, read strictly: the whole text
// (blanks around it allowed) must be one number, so a typing slip is an
// error instead of a silent part-read.

#include <optional>

#include "norv/core/basic_string.h"

// The number, when it is one and finite both as read and as a 32-bit float
// (so "1e39" is refused).
std::optional<float> ParseFiniteFloat(const norv::String& text);

// The number truncated toward zero, when it is finite and the result fits an
// int.
std::optional<int> ParseTruncatedInt(const norv::String& text);

// Only an optional sign and decimal digits, within the range of int.
std::optional<int> ParseWholeInt(const norv::String& text);

// Empty, or only blanks.
bool IsBlankText(const norv::String& text);

#pragma once

#include "norv/core/basic_string.h"

// The value in decimal with a "," between groups of three digits; a minus
// sign stays in front of the digits ("-1,234").
norv::String FormatNumber(int value);

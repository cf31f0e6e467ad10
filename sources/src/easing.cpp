/*
 * Defines the destructor of Easing, which does no work of its own.
 */
#include "quobble/easing.h"

Easing::~Easing() = default;

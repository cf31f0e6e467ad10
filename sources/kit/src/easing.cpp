/*
 * Holds the destructor of the base class for easing curves.
 */
#include "quobble/kit/easing.h"

Easing::~Easing() = default;

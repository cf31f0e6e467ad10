#pragma once
// The death of a shape that merges into something: a newborn starred
// monster's picture, or the fish that eats it.

class Shape;

// A duplicate of the picture follows the merge target (plus the offset, its
// z raised by extra_depth) for 0.5 s while it plays "monsters/reborn.anim".
// Nothing without a picture or a merge target.
void PlayMergeDeath(Shape& shape, float extra_depth);

#pragma once
// The pairs of shapes whose centres are at most a distance apart, found
// through a grid of cells that size instead of by trying every pair.

#include <list>
#include <utility>
#include <vector>

class Shape;

// Each pair once, first before second in the list, ordered as a walk over
// every pair in list order would meet them. Distances are compared squared;
// equal counts as near. Shapes at positions that are not finite pair with
// nothing.
std::vector<std::pair<Shape*, Shape*>> NearPairs(const std::list<Shape*>& shapes, float distance);

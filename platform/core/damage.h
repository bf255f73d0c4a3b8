// The places a repaint covers: the changed rectangles of a move, gathered so that rectangles close to one
// another are painted as one, while places far apart stay apart.
#pragma once

#include "core/geometry.h"

#include <vector>

namespace platform {

// Two rectangles become their bounding box when it covers little more than the two of them: one pass over
// the elements for a caption's old and new place and the barrel under it, rather than one for every band
// of their outline. Empty rectangles are dropped.
std::vector<Rect> groupDamage(std::vector<Rect> rects);

// Adds one rectangle to places already gathered, merging as groupDamage does; returns the place that now
// holds it. Each call looks at every place once more only when a merge made one larger.
Rect addDamage(std::vector<Rect>& places, Rect rect);

} // namespace platform

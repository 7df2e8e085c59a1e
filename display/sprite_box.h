// The sheet rectangles of the sprite lookups as canvas boxes.
#pragma once

#include "display/canvas.h"
#include "display/sprites.h"

namespace nonogram {

inline Box ToBox(const SpriteRect& rect) { return Box{rect.Left, rect.Top, rect.Right, rect.Bottom}; }

}  // namespace nonogram

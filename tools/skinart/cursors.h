#pragma once

// The twelve mouse cursors of the default skin and their hot spots.

#include "paint.h"

#include <string>
#include <vector>

namespace skinart {

struct Cursor {
    const char* name;  // data-file object name, also the file name
    int hotX;          // the pixel that points
    int hotY;
    Canvas (*draw)();
};

// In the order of the skin's cursor table (alphabetical).
const std::vector<Cursor>& SkinCursors();

// The "MOUSE_XY" text: "x,y" per cursor, separated by ";", in table order.
std::string HotSpotText(const std::vector<Cursor>& cursors);

}  // namespace skinart

#pragma once

// The twelve mouse cursors of the default skin and their hot spots.

#include "paint.h"

#include "toolkit/skin/skin_elements.h"

#include <string>
#include <vector>

namespace skinart {

struct Cursor {
    const char* name;  // data-file object name, also the file name
    int hotX;          // the pixel that points
    int hotY;
    Canvas (*draw)();
};

// Every cursor of the skin, in the order of its cursor table (alphabetical).
const std::vector<Cursor>& SkinCursors();

// The "MOUSE_XY" text: "x,y" per cursor, separated by ";", in table order.
std::string HotSpotText(const std::vector<Cursor>& cursors);

}  // namespace skinart

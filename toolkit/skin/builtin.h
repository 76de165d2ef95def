#pragma once

#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin_elements.h"

// The built-in look: every skin element drawn with plain bevels from the
// skin's colours, in the cell layout the controls expect of any skin.

// The skin's ten named colours, which the built-in pictures are drawn in.
struct BuiltinColors {
    int face, fontface, shad1, shad2, disable, select, deselect, focus, sunken, back;
};

// The built-in picture of an element (a memory bitmap of the size its table
// row gives, in the screen's colour depth); null when it cannot be made.
BitmapPtr DrawBuiltinElement(SkinBitmap element, const BuiltinColors& colors);

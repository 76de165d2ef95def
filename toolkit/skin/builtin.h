#pragma once

#include "toolkit/runtime/error.h"

class Skin;

// Empties every bitmap slot of the skin and draws the 42 built-in elements
// from its colours into slots 0..41. OutOfMemory (elements made so far stay)
// when a bitmap cannot be created.
Error BuildBuiltinBitmaps(Skin& skin);

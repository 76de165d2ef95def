#pragma once

#include "toolkit/skin/skin.h"

// The skin's ten named colours: their [COLORS] keys, the built-in values
// (equal to the description file's defaults) and the fields they set, in
// the order the description file is read.

struct ColorKey {
    const char* key;
    const char* defaultValue;
    int Skin::*field;
};

constexpr int kColorCount = 10;
extern const ColorKey kColorKeys[kColorCount];

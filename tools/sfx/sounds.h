#pragma once

// The recipes of the game's sounds: the skin's interface sounds and the
// five sounds of the playfield, each by its data-file object name.

#include "synth.h"

#include <vector>

namespace sfx {

struct Recipe {
    const char* name;
    Sound (*make)();
};

const std::vector<Recipe>& AllRecipes();

}  // namespace sfx

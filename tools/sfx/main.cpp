// Synthesises the game's sounds as WAV files named after their data-file
// objects.
//
//   sfx <output directory> SAMPLE_NAME...

#include "sounds.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Looks for an exact name match among the recipes and returns nullptr when there is none.
const sfx::Recipe* FindRecipe(const char* name)
{
    for (const sfx::Recipe& recipe : sfx::AllRecipes()) {
        if (std::strcmp(recipe.name, name) == 0) return &recipe;
    }
    return nullptr;
}

}  // namespace

// Writes each named sound to directory/NAME.wav in argument order. It stops at the first unknown
// name or failed write, and files already written stay.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: sfx <output directory> SAMPLE_NAME...\n");
        return 2;
    }
    const std::string directory = argv[1];
    for (int i = 2; i < argc; ++i) {
        const sfx::Recipe* recipe = FindRecipe(argv[i]);
        if (!recipe) {
            std::fprintf(stderr, "sfx: no sound called %s\n", argv[i]);
            return 1;
        }
        const std::string path = directory + "/" + recipe->name + ".wav";
        if (!recipe->make().WriteWav(path)) {
            std::fprintf(stderr, "sfx: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

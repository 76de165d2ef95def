// midic: compiles a tune written in the notation of data/music/README.md
// into a standard MIDI file and prints its length.
//   midic TUNE.tune OUT.mid
#include "score.h"
#include "smf.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: midic TUNE.tune OUT.mid\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "midic: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    std::string error;
    if (!ParseScore(text.str(), score, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<unsigned char> smf = WriteSmf(score);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(smf.data()), std::streamsize(smf.size()));
    if (!out) {
        std::fprintf(stderr, "midic: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: \"%s\", %zu voices, %.1f s\n", argv[1], score.title.c_str(), score.voices.size(), score.Seconds());
    return 0;
}

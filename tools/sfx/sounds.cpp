/*
 * Defines each interface and game sound as a Sound built from layered parts passed to Sound::Add,
 * then scaled by Normalize to a peak level. The sounds are exposed under their data-file names
 * through AllRecipes. Interface sounds are finished at kInterfacePeak or a fraction of it, and
 * game sounds at kGamePeak.
 */
#include "sounds.h"

#include <cmath>

namespace sfx {

namespace {

// Interface sounds stay well below the game's own.
constexpr double kInterfacePeak = 0.4;
constexpr double kGamePeak = 0.7;

// Equal-tempered frequency relative to A4 at 440 Hz. Example: Note(3) = 440*2^(3/12) ≈ 523.3 Hz,
// and Note(-12) = 220 Hz.
double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A short pitched blip with a touch of click at its start.
Sound Blip(double startHz, double endHz, double seconds, double decay)
{
    Sound sound;
    sound.Add({Wave::kSine, startHz, endHz, seconds, 0, 1.0, 0.001, decay, 0});
    sound.Add({Wave::kNoise, 1, 1, 0.006, 0, 0.25, 0.0005, 0.002, 0.6});
    return sound;
}

// Takes the sound by value and returns it scaled to the given peak.
Sound Finish(Sound sound, double peak)
{
    sound.Normalize(peak);
    return sound;
}

// ---- interface ------------------------------------------------------------

Sound Activate()
{
    return Finish(Blip(1250, 900, 0.06, 0.018), kInterfacePeak);
}

// Open and Close use the same two triangle tones in opposite order, so one sound rises and the
// other falls; the second tone starts at 0.045 s, under the first.
Sound Close()
{
    Sound sound;
    sound.Add({Wave::kTriangle, Note(7), Note(7), 0.05, 0, 1.0, 0.002, 0.02, 0});
    sound.Add({Wave::kTriangle, Note(0), Note(0), 0.07, 0.045, 1.0, 0.002, 0.025, 0});
    return Finish(sound, kInterfacePeak);
}

Sound Open()
{
    Sound sound;
    sound.Add({Wave::kTriangle, Note(0), Note(0), 0.05, 0, 1.0, 0.002, 0.02, 0});
    sound.Add({Wave::kTriangle, Note(7), Note(7), 0.07, 0.045, 1.0, 0.002, 0.025, 0});
    return Finish(sound, kInterfacePeak);
}

// GotFocus rises from 2100 to 2300 Hz, while LostFocus falls from 1500 to 1300 Hz and is a little
// quieter.
Sound GotFocus()
{
    return Finish(Blip(2100, 2300, 0.035, 0.01), kInterfacePeak * 0.6);
}
Sound LostFocus()
{
    return Finish(Blip(1500, 1300, 0.035, 0.01), kInterfacePeak * 0.5);
}

Sound Key()
{
    Sound sound;
    sound.Add({Wave::kNoise, 1, 1, 0.02, 0, 1.0, 0.0005, 0.004, 0.5});
    sound.Add({Wave::kSine, 3200, 2800, 0.02, 0, 0.4, 0.0005, 0.005, 0});
    return Finish(sound, kInterfacePeak * 0.6);
}

Sound Scroll()
{
    Sound sound;
    sound.Add({Wave::kTriangle, 2600, 2400, 0.02, 0, 1.0, 0.0005, 0.006, 0});
    return Finish(sound, kInterfacePeak * 0.5);
}

// ---- game -------------------------------------------------------------------

Sound Crash()
{
    // A burst of noise over a tone that falls away.
    Sound sound;
    sound.Add({Wave::kNoise, 1, 1, 0.45, 0, 1.0, 0.002, 0.12, 0.75});
    sound.Add({Wave::kSquare, 420, 70, 0.6, 0, 0.35, 0.005, 0.25, 0.85});
    return Finish(sound, kGamePeak);
}

Sound Eat()
{
    Sound sound;
    sound.Add({Wave::kSquare, 700, 1900, 0.11, 0, 0.5, 0.002, 0.06, 0.6});
    sound.Add({Wave::kSine, 1400, 3800, 0.11, 0, 0.5, 0.002, 0.06, 0});
    return Finish(sound, kGamePeak);
}

// Notes one after another, each ringing out under the next.
Sound Arpeggio(const std::vector<int>& notes, double step, double ring, double lastRing)
{
    Sound sound;
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double hz = Note(notes[i]);
        const double length = last ? lastRing : ring;
        const double start = step * static_cast<double>(i);
        sound.Add({Wave::kTriangle, hz, hz, length, start, 1.0, 0.003, length / 3, 0});
        sound.Add({Wave::kSquare, hz, hz, length, start, 0.18, 0.003, length / 4, 0.7});
    }
    return sound;
}

Sound Start()
{
    // C5 E5 G5 C6
    return Finish(Arpeggio({3, 7, 10, 15}, 0.085, 0.16, 0.3), kGamePeak);
}

Sound Life()
{
    // G5 C6 E6 G6, then C7 held: a small fanfare.
    return Finish(Arpeggio({10, 15, 19, 22, 27}, 0.09, 0.18, 0.45), kGamePeak);
}

Sound Wall()
{
    // A dull thud: a low sine dropping in pitch and a muffled knock.
    Sound sound;
    sound.Add({Wave::kSine, 140, 45, 0.16, 0, 1.0, 0.002, 0.05, 0});
    sound.Add({Wave::kNoise, 1, 1, 0.05, 0, 0.5, 0.001, 0.012, 0.9});
    return Finish(sound, kGamePeak);
}

}  // namespace

// The list is built once on the first call and returned by reference afterwards. The sfx tool
// matches its command-line names against these strings.
const std::vector<Recipe>& AllRecipes()
{
    static const std::vector<Recipe> recipes = {
        {"SAMPLE_ACTIVATE", Activate}, {"SAMPLE_CLOSE", Close},         {"SAMPLE_GOTFOCUS", GotFocus},
        {"SAMPLE_KEY", Key},           {"SAMPLE_LOSTFOCUS", LostFocus}, {"SAMPLE_OPEN", Open},
        {"SAMPLE_SCROLL", Scroll},     {"SAMPLE_CRASH", Crash},         {"SAMPLE_EAT", Eat},
        {"SAMPLE_START", Start},       {"SAMPLE_LIFE", Life},           {"SAMPLE_WALL", Wall},
    };
    return recipes;
}

}  // namespace sfx

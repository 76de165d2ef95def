#pragma once

// Sound for tests, on machines without a sound card: ALSA's default device
// is set, for this program only, by a .asoundrc in a home directory of the
// test's own, and Allegro's ALSA driver plays into it.
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin_elements.h"

#include <string>

class Skin;

namespace testenv {

// install_sound with HOME pointing at a directory whose .asoundrc holds the
// given configuration; the real home is put back at once. Allegro's result.
int InstallSoundWithAlsaConfig(const std::string& home, const std::string& asoundrc, int midiDriver);

// Allegro unloads its driver modules (alleg-alsadigi.so ...) when it exits,
// and memory such a module keeps in its own globals then looks leaked to
// LeakSanitizer, with no module left to name. Keeps them mapped instead.
void KeepAllegroModules();

// Tells which interface sounds a control played: long silent samples in the
// seven interface slots of a skin (borrowed by the skin while the probe
// lives), on ALSA's null device, where every playing sample holds a voice.
class SampleProbe {
public:
    explicit SampleProbe(Skin& skin);
    ~SampleProbe();
    SampleProbe(const SampleProbe&) = delete;
    SampleProbe& operator=(const SampleProbe&) = delete;

    // Empty when sound runs; else why not (a test then skips).
    const std::string& Error() const;
    // The sample of a slot (SAMPLE_ACTIVATE ...) plays.
    bool Played(int slot) const;
    // Stops every probe sample.
    void Quiet();

private:
    Skin& skin_;
    SamplePtr samples_[SKIN_SAMPLE_COUNT];
};

}  // namespace testenv

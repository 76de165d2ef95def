/*
 * Lets tests see which interface sounds were played, on a machine with no sound card. Sound is
 * installed once per process on ALSA's null device, from a .asoundrc in a temporary home, and the
 * error, if any, is kept. SampleProbe puts long silent samples in a skin's sample slots. Played
 * then looks for a voice that is playing a slot's sample, and the destructor stops the samples and
 * empties the slots.
 */
#include "support/sound.h"

#include "support/allegro_env.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace testenv {

namespace {

// Long enough to hold a voice through any test action: ten seconds.
constexpr int kProbeRate = 11025;
constexpr int kProbeLength = 10 * kProbeRate;
// Allegro's 8-bit samples are unsigned, so 0x80 is the zero level.
constexpr int kSilentByte = 0x80;
constexpr int kMaxVoices = 256;

// Only the first call installs sound; every later call returns the message kept from that attempt,
// which is empty on success.
const std::string& StartNullSound()
{
    static std::string error;
    static bool tried = false;
    if (tried) return error;
    tried = true;
    // The process id in the directory name keeps test programs running side by side out of each
    // other's directories.
    const std::string home = TempDir("null_sound_" + std::to_string(getpid()));
    if (InstallSoundWithAlsaConfig(home, "pcm.!default { type null }\n", MIDI_NONE) != 0)
        error = std::string("install_sound failed: ") + allegro_error;
    else if (digi_driver->id != DIGI_ALSA)
        error = std::string("digital driver is not ALSA: ") + digi_driver->name;
    return error;
}

}  // namespace

int InstallSoundWithAlsaConfig(const std::string& home, const std::string& asoundrc, int midiDriver)
{
    std::ofstream(home + "/.asoundrc") << asoundrc;
    const char* realHome = std::getenv("HOME");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string savedHome = realHome ? realHome : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("ALSA_CONFIG_PATH");
    const int installed = install_sound(DIGI_AUTODETECT, midiDriver, nullptr);
    // Called straight after install_sound, while the driver modules it loaded are still mapped.
    KeepAllegroModules();
    if (realHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    return installed;
}

void KeepAllegroModules()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/allegro/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

SampleProbe::SampleProbe(Skin& skin) : skin_(skin)
{
    StartNullSound();
    for (int slot = 0; slot < SKIN_SAMPLE_COUNT; ++slot) {
        samples_[slot].reset(create_sample(8, 0, kProbeRate, kProbeLength));
        // A slot whose sample could not be created stays empty, and Played reports false for it.
        if (!samples_[slot]) continue;
        std::memset(samples_[slot]->data, kSilentByte, kProbeLength);
        skin_.SetSample(samples_[slot].get(), slot, false);
    }
}

SampleProbe::~SampleProbe()
{
    Quiet();
    // The slots are emptied before the members free the samples, so the skin is never left holding
    // a freed sample.
    for (int slot = 0; slot < SKIN_SAMPLE_COUNT; ++slot) skin_.SetSample(nullptr, slot, false);
}

const std::string& SampleProbe::Error() const
{
    return StartNullSound();
}

bool SampleProbe::Played(int slot) const
{
    const SAMPLE* sample = samples_[slot].get();
    if (!sample) return false;
    for (int voice = 0; voice < kMaxVoices; ++voice)
        if (voice_check(voice) == sample) return true;
    return false;
}

void SampleProbe::Quiet()
{
    for (const SamplePtr& sample : samples_)
        if (sample) stop_sample(sample.get());
}

}  // namespace testenv

/*
 * Synthesises sound effects into a mono buffer of doubles and writes them out as 16-bit PCM WAV
 * files. Add mixes one Tone into samples_ at its start time and grows the buffer as needed; each
 * sample comes from an oscillator with an exponential pitch glide, a one-pole low-pass and the
 * envelope. Overlapping tones are summed, so a mix can exceed ±1 until Normalize rescales it.
 * WriteWav then clamps and quantises whatever is in the buffer.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>

namespace sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEndFade = 0.004;  // seconds: no click where a tone stops
constexpr int kBitsPerSample = 16;
constexpr int kChannels = 1;
constexpr double kFullScale = 32767;

// Phase is counted in cycles and only its fractional part is used, so the running phase from Add
// may grow without bound; noise ignores phase entirely.
double Oscillator(Wave wave, double phase, std::minstd_rand& noise)
{
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    // The cycle maps to a triangle: 0 gives 1, 0.25 gives 0, 0.5 gives -1 and 0.75 gives 0.
    case Wave::kTriangle: return 4 * std::fabs(cycle - 0.5) - 1;
    case Wave::kSquare: return cycle < 0.5 ? 1 : -1;
    case Wave::kNoise: return std::uniform_real_distribution<double>(-1, 1)(noise);
    default: return std::sin(2 * kPi * cycle);
    }
}

// The result is the product of a linear rise over the attack, an exponential fall that starts only
// after the attack, and a linear fade over the last kEndFade seconds. With attack 0.002 and decay
// 0.05, t = 0.052 gives exp(-1), about 0.37. With seconds 0.1, t = 0.098 gives an end factor of
// 0.002 / 0.004 = 0.5.
double Envelope(const Tone& tone, double t)
{
    const double rise = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
    const double fall = std::exp(-std::max(0.0, t - tone.attack) / tone.decay);
    const double end = std::min(1.0, (tone.seconds - t) / kEndFade);
    return rise * fall * std::max(0.0, end);
}

// Writes the least significant byte first, which is the byte order that WAV headers and samples
// use.
void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void Sound::Add(const Tone& tone)
{
    // Start and length are truncated to whole samples: at = 0.5 starts at sample 11025.
    const size_t first = static_cast<size_t>(tone.at * kSampleRate);
    const size_t count = static_cast<size_t>(tone.seconds * kSampleRate);
    if (samples_.size() < first + count) samples_.resize(first + count, 0.0);
    std::minstd_rand noise(static_cast<unsigned>(first + count));  // the same sound on every build
    // The pitch at time t is startHz * ratio^(t / seconds). For example, 800 Hz gliding to 200 Hz
    // over 0.2 s is at 800 * 0.25^0.5 = 400 Hz at 0.1 s.
    const double ratio = tone.endHz / tone.startHz;
    double phase = 0;
    double smoothed = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = tone.startHz * std::pow(ratio, t / tone.seconds);
        // Phase is accumulated step by step rather than computed as hz * t, so the wave stays
        // continuous while the frequency changes.
        phase += hz / kSampleRate;
        const double raw = Oscillator(tone.wave, phase, noise);
        // One-pole low-pass: with smoothing 0 the raw wave passes unchanged, and with 0.9 each
        // sample moves only 10% of the way toward the raw value.
        smoothed += (raw - smoothed) * (1 - tone.smoothing);
        samples_[first + i] += smoothed * tone.volume * Envelope(tone, t);
    }
}

void Sound::Normalize(double peak)
{
    double loudest = 0;
    for (double s : samples_) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer is left as it is, which also avoids dividing by zero.
    if (loudest == 0) return;
    for (double& s : samples_) s *= peak / loudest;
}

double Sound::Seconds() const
{
    return static_cast<double>(samples_.size()) / kSampleRate;
}

bool Sound::WriteWav(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t bytesPerSample = kBitsPerSample / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size()) * bytesPerSample;
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 for the fmt chunk
    // with its header and 8 for the data header, so 36 plus the sample bytes.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, kSampleRate, 4);
    // Byte rate: 22050 * 1 * 2 = 44100 bytes per second.
    PutLittleEndian(out, kSampleRate * kChannels * bytesPerSample, 4);
    PutLittleEndian(out, kChannels * bytesPerSample, 2);
    PutLittleEndian(out, kBitsPerSample, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (double s : samples_) {
        // Samples are clamped first so an unnormalised peak cannot wrap around. For example, 0.5
        // becomes lround(16383.5) = 16384; the cast to uint16_t keeps the two's-complement bits of
        // negative values.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * kFullScale));
        PutLittleEndian(out, static_cast<uint16_t>(value), 2);
    }
    return out.good();
}

}  // namespace sfx

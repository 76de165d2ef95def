#pragma once

// A very small synthesiser: tones and noise with gliding pitch and a simple
// envelope, mixed into a mono buffer and written as 16-bit PCM WAV.

#include <string>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 22050;

enum class Wave { kSine, kTriangle, kSquare, kNoise };

// One sound event: a wave whose pitch glides exponentially from startHz to
// endHz, shaped by a linear attack and an exponential decay, and cut off
// (with a short fade) after its duration.
struct Tone {
    Wave wave = Wave::kSine;
    double startHz = 440;
    double endHz = 440;
    double seconds = 0.1;  // duration
    double at = 0;         // start time within the sound
    double volume = 1;
    double attack = 0.002;  // seconds to full volume
    double decay = 0.05;    // seconds for the volume to fall to 1/e
    double smoothing = 0;   // 0..1: low-pass on the wave (softens noise and squares)
};

// A sound being put together, as floating-point samples in -1..1.
class Sound {
public:
    void Add(const Tone& tone);
    // Scales the whole sound so that its loudest sample has the given level.
    void Normalize(double peak);
    double Seconds() const;
    const std::vector<double>& Samples() const { return samples_; }

    // 16-bit mono PCM at kSampleRate; false when the file cannot be written.
    bool WriteWav(const std::string& path) const;

private:
    std::vector<double> samples_;
};

}  // namespace sfx

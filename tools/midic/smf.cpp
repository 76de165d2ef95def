/*
 * Turns a parsed Score into a format-1 Standard MIDI File held in memory. The file is a header
 * chunk, then a tempo track, then one track per voice in score order. Each Track collects events
 * at absolute tick times; Chunk sorts them and writes them with variable-length delta times. Every
 * track closes with an end-of-track event at the score's length.
 */
#include "smf.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kController = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kControllerVolume = 7;
constexpr int kControllerPan = 10;
constexpr int kReleaseVelocity = 64;
constexpr int kMeta = 0xFF;
constexpr int kMetaTrackName = 0x03;
constexpr int kMetaEndOfTrack = 0x2F;
constexpr int kMetaTempo = 0x51;
constexpr int kMetaTimeSignature = 0x58;
// Time-signature fields: 24 MIDI clocks per metronome click and 8 thirty-second notes per quarter.
constexpr int kClocksPerClick = 24;
constexpr int kThirtySecondsPerQuarter = 8;
// The tempo event stores microseconds per quarter note, so 120 per minute becomes 60000000/120 =
// 500000.
constexpr long kMicrosecondsPerMinute = 60000000;
constexpr int kMaxDataByte = 127;

using Bytes = std::vector<unsigned char>;

// Writes the four bytes most significant first, as MIDI chunk lengths require.
void Put32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// Splits the value into 7-bit groups and writes them most significant first, setting the high bit
// on every group but the last. Example: 200 gives groups 0x48 and 0x01 and is written as 0x81
// 0x48. Five groups cover 32 bits.
void PutVarLen(Bytes& out, uint32_t value)
{
    unsigned char groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n-- > 1) out.push_back(groups[n] | 0x80);
    out.push_back(groups[0]);
}

// One event of a track at an absolute time; `order` puts note-offs before
// note-ons at the same tick, so a repeated key sounds again.
struct Event {
    long time;
    // Set to 0 for meta and setup events, 1 for note-offs and 2 for note-ons, so at equal times
    // they sort in that order.
    int order;
    Bytes bytes;
};

class Track {
public:
    // Writes FF, then the type, then the length as a variable-length number, then the data, with
    // order 0.
    void Meta(long time, int type, const Bytes& data)
    {
        Bytes bytes{kMeta, static_cast<unsigned char>(type)};
        PutVarLen(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        events_.push_back({time, 0, bytes});
    }
    void Channel(long time, int order, int status, int a, int b)
    {
        events_.push_back(
            {time,
             order,
             {static_cast<unsigned char>(status), static_cast<unsigned char>(a), static_cast<unsigned char>(b)}});
    }
    // Two-byte form used for the program change, with order 0.
    void Channel(long time, int status, int a)
    {
        events_.push_back({time, 0, {static_cast<unsigned char>(status), static_cast<unsigned char>(a)}});
    }

    // The chunk, ending at `end`.
    Bytes Chunk(long end)
    {
        // The stable sort keeps events of equal time and order in insertion order, so setup events
        // at tick 0 stay in the order they were added.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.time != b.time ? a.time < b.time : a.order < b.order;
        });
        Bytes body;
        long now = 0;
        for (const Event& e : events_) {
            PutVarLen(body, uint32_t(e.time - now));
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            now = e.time;
        }
        // If the last event lies at or past end, the end-of-track event follows with a delta of 0.
        PutVarLen(body, uint32_t(std::max(0L, end - now)));
        body.insert(body.end(), {kMeta, kMetaEndOfTrack, 0});
        Bytes chunk{'M', 'T', 'r', 'k'};
        Put32(chunk, uint32_t(body.size()));
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

private:
    std::vector<Event> events_;
};

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The time-signature denominator is stored as a power of two, so 8 becomes 3. Meter has already
// limited the unit to powers of two.
int Log2(int value)
{
    int log = 0;
    while (value > 1) {
        value >>= 1;
        ++log;
    }
    return log;
}

Bytes TempoTrack(const Score& score)
{
    Track track;
    track.Meta(0, kMetaTrackName, Text(score.title));
    track.Meta(0, kMetaTimeSignature,
               {static_cast<unsigned char>(score.beatsPerBar), static_cast<unsigned char>(Log2(score.beatUnit)),
                kClocksPerClick, kThirtySecondsPerQuarter});
    // Written below as three big-endian bytes.
    const uint32_t microseconds = uint32_t(kMicrosecondsPerMinute / score.tempo);
    track.Meta(0, kMetaTempo,
               {static_cast<unsigned char>(microseconds >> 16), static_cast<unsigned char>(microseconds >> 8),
                static_cast<unsigned char>(microseconds)});
    return track.Chunk(score.length);
}

Bytes VoiceTrack(const Voice& voice, long end)
{
    Track track;
    const int channel = voice.channel;
    track.Meta(0, kMetaTrackName, Text(voice.name));
    if (!voice.drums) {
        // Voice programs are numbered 1..128, while MIDI program numbers are 0..127.
        track.Channel(0, kProgramChange | channel, voice.program - 1);
        track.Channel(0, 0, kController | channel, kControllerVolume, voice.volume);
        track.Channel(0, 0, kController | channel, kControllerPan, voice.pan);
    } else {
        // Drums get full volume here because Chord already scaled their velocities by the voice
        // volume.
        track.Channel(0, 0, kController | channel, kControllerVolume, kMaxDataByte);
    }
    for (const Note& note : voice.notes) {
        // Example: a quarter of 96 ticks at gate 90 sounds for 8640/100 = 86 ticks. The result is
        // never shorter than 1 tick.
        const long sounding = std::max(1L, note.length * voice.gate / 100);
        track.Channel(note.start, 2, kNoteOn | channel, note.key, note.velocity);
        track.Channel(note.start + sounding, 1, kNoteOff | channel, note.key, kReleaseVelocity);
    }
    return track.Chunk(end);
}

}  // namespace

// The header holds a length of 6, format 1, one track plus one per voice, and 96 ticks per quarter
// note to match kTicksPerQuarter.
std::vector<unsigned char> WriteSmf(const Score& score)
{
    Bytes file{'M', 'T', 'h', 'd'};
    Put32(file, 6);
    Put16(file, 1);  // format 1: several tracks played together
    Put16(file, unsigned(1 + score.voices.size()));
    Put16(file, kTicksPerQuarter);
    const Bytes tempo = TempoTrack(score);
    file.insert(file.end(), tempo.begin(), tempo.end());
    for (const Voice& voice : score.voices) {
        const Bytes track = VoiceTrack(voice, score.length);
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

/*
 * Checks MIDI bytes before Allegro sees them, then loads songs from those same bytes. MidiIsSound
 * walks the header and then each announced track chunk with a ByteCursor, checking every event
 * until that chunk's end-of-track event. LoadMidiFile reads a bounded file into memory, and
 * LoadMidiBytes hands the checked vector to load_midi_pf through a memory packfile, so nothing is
 * read twice from disk. PatchSetsAreWhole lists every place Allegro may take its instruments from
 * and requires each one to be missing, a folder or a data file that passes the data-file check.
 */
#include "toolkit/widgets/midi_file.h"

#include "toolkit/runtime/text.h"
#include "toolkit/skin/byte_cursor.h"
#include "toolkit/skin/datafile.h"
#include "toolkit/skin/memory_packfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The header chunk: "MThd", its length, format, track count, division.
constexpr long kHeaderLength = 6;
// Format 2 (independent sequences) is rejected by the header check.
constexpr int kSingleTrack = 0;
constexpr int kMultiTrack = 1;
constexpr int kMaxTracks = MIDI_TRACKS;
constexpr int kChunkIdBytes = 4;

// Events.
constexpr int kStatusBit = 0x80;
constexpr int kFirstSystemStatus = 0xF0;
constexpr int kSysEx = 0xF0;
constexpr int kSysExContinued = 0xF7;
constexpr int kMeta = 0xFF;
constexpr int kProgramChange = 0xC0;
constexpr int kChannelPressure = 0xD0;
constexpr int kMaxVarLenBytes = 4;

// Meta events whose contents the player reads, with the only length it
// copes with; every other meta event may have any length.
constexpr int kMetaEndOfTrack = 0x2F;
constexpr int kMetaTempo = 0x51;
struct MetaLength {
    int type;
    long length;
};
constexpr MetaLength kMetaLengths[] = {
    {kMetaEndOfTrack, 0},          {kMetaTempo, 3}, {0x54 /* SMPTE offset */, 5}, {0x58 /* time signature */, 4},
    {0x59 /* key signature */, 2},
};

// False when fewer than four bytes remain or they differ from id.
bool ChunkId(ByteCursor& c, const char* id)
{
    const unsigned char* p;
    return c.Take(kChunkIdBytes, p) && std::memcmp(p, id, kChunkIdBytes) == 0;
}

// A variable-length quantity: seven bits a byte, the top bit set on every
// byte but the last, at most four bytes.
bool VarLen(ByteCursor& c, long& value)
{
    value = 0;
    // For example, 0x81 0x00 gives (1 << 7) | 0 = 128; four bytes that all have the top bit set
    // fail, as does running out of bytes.
    for (int i = 0; i < kMaxVarLenBytes; ++i) {
        int byte;
        if (!c.Byte(byte)) return false;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & kStatusBit)) return true;
    }
    return false;
}

// A byte with the top bit set where data belongs is a status byte out of place and fails the
// event.
bool DataBytes(ByteCursor& c, int count)
{
    for (int i = 0; i < count; ++i) {
        int byte;
        if (!c.Byte(byte) || (byte & kStatusBit)) return false;
    }
    return true;
}

// Only the status's high nibble counts: 0xC3 gives 0xC0, one data byte; 0x90 note-on gives two.
int ChannelDataBytes(int status)
{
    const int kind = status & 0xF0;
    return kind == kProgramChange || kind == kChannelPressure ? 1 : 2;
}

bool MetaLengthFits(int type, long length)
{
    // Types not listed accept any length.
    for (const MetaLength& fixed : kMetaLengths)
        if (fixed.type == type) return fixed.length == length;
    return true;
}

enum class Event { Bad, More, EndOfTrack };

Event MetaEvent(ByteCursor& c)
{
    int type;
    long length;
    // The type byte must be below 0x80, and the length must fit the table before any data is
    // taken.
    if (!c.Byte(type) || (type & kStatusBit) || !VarLen(c, length) || !MetaLengthFits(type, length)) return Event::Bad;
    const unsigned char* data;
    if (!c.Take(length, data)) return Event::Bad;
    // Three data bytes are certain here, because MetaLengthFits allowed tempo only with length 3;
    // a zero tempo is refused.
    if (type == kMetaTempo && data[0] == 0 && data[1] == 0 && data[2] == 0) return Event::Bad;
    return type == kMetaEndOfTrack ? Event::EndOfTrack : Event::More;
}

// One event after its delta time. runningStatus is the last channel status,
// 0 when there is none to reuse (at the start and after a meta or system
// event).
Event NextEvent(ByteCursor& c, int& runningStatus)
{
    int first;
    if (!c.Byte(first)) return Event::Bad;
    if (!(first & kStatusBit)) {
        // The byte just read is already the first data byte, so one fewer is read: running 0x90
        // reads one more.
        if (!runningStatus) return Event::Bad;
        return DataBytes(c, ChannelDataBytes(runningStatus) - 1) ? Event::More : Event::Bad;
    }
    if (first < kFirstSystemStatus) {
        runningStatus = first;
        return DataBytes(c, ChannelDataBytes(first)) ? Event::More : Event::Bad;
    }
    // Meta and system events clear running status, so a bare data byte right after one fails.
    runningStatus = 0;
    if (first == kMeta) return MetaEvent(c);
    long length;
    // The remaining statuses F1 to FE carry no length and are refused.
    if ((first == kSysEx || first == kSysExContinued) && VarLen(c, length) && c.Skip(length)) return Event::More;
    return Event::Bad;
}

// Takes the cursor by value, limited to one chunk: an event running past the chunk fails, and
// bytes after end-of-track are not examined.
bool TrackIsSound(ByteCursor track)
{
    int runningStatus = 0;
    for (;;) {
        long delta;
        if (!VarLen(track, delta)) return false;
        switch (NextEvent(track, runningStatus)) {
        case Event::Bad: return false;
        case Event::EndOfTrack: return true;
        case Event::More: break;
        }
    }
}

bool HeaderIsSound(ByteCursor& c, long& tracks)
{
    long length, format, division;
    // The header length must be exactly 6.
    if (!ChunkId(c, "MThd") || !c.Long(length) || length != kHeaderLength) return false;
    if (!c.UnsignedWord(format) || !c.UnsignedWord(tracks) || !c.UnsignedWord(division)) return false;
    return (format == kSingleTrack || format == kMultiTrack) && tracks >= 1 && tracks <= kMaxTracks && division != 0;
}

}  // namespace

bool MidiIsSound(const unsigned char* data, long size)
{
    if (!data || size <= 0 || size > kMaxMidiFileBytes) return false;
    ByteCursor c(data, size);
    long tracks;
    if (!HeaderIsSound(c, tracks)) return false;
    for (long t = 0; t < tracks; ++t) {
        long length;
        const unsigned char* track;
        // Take keeps the whole track within the data and moves the outer cursor to the next chunk.
        if (!ChunkId(c, "MTrk") || !c.Long(length) || !c.Take(length, track)) return false;
        if (!TrackIsSound(ByteCursor(track, length))) return false;
    }
    return true;
}

bool MidiIsSound(const std::vector<unsigned char>& bytes)
{
    return MidiIsSound(bytes.data(), long(bytes.size()));
}

MidiPtr LoadMidiBytes(const std::vector<unsigned char>& bytes)
{
    if (!MidiIsSound(bytes)) return nullptr;
    // The stream is declared before f, so it is destroyed after it.
    MemoryStream stream{bytes.data(), long(bytes.size()), 0};
    const PackfilePtr f(OpenMemoryPackfile(&stream));
    if (!f) return nullptr;
    return MidiPtr(load_midi_pf(f.get()));
}

MidiPtr LoadMidiFile(const char* path)
{
    std::vector<unsigned char> bytes;
    if (!ReadSmallFile(path, kMaxMidiFileBytes, bytes)) return nullptr;
    return LoadMidiBytes(bytes);
}

// ---- Instruments of the sample-based MIDI driver ----------------------------

namespace {

constexpr const char* kPatchSetName = "patches.dat";
constexpr int kProgramPathBytes = 1024;

// Where Allegro looks for its instruments, in its order; only the first
// that exists is read, but any of them may be the one.
std::vector<std::string> PatchSetPlaces()
{
    const char* named = get_config_string(AsciiText("sound"), AsciiText("patches"), nullptr);
    // A configured path is the only place Allegro reads, so the other places are not checked.
    if (named && *named) return {named};
    char program[kProgramPathBytes];
    get_executable_name(program, sizeof program);
    std::vector<std::string> places{(std::filesystem::path(program).parent_path() / kPatchSetName).string()};
    for (const char* variable : {"ALLEGRO", "ULTRASND"}) {
        const char* folder = std::getenv(variable);
        if (folder && *folder) places.push_back((std::filesystem::path(folder) / kPatchSetName).string());
    }
    return places;
}

bool PatchSetHarmless(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing place is never read, and a folder is left to Allegro; any other type goes to the
    // data-file check.
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (status.type() == std::filesystem::file_type::directory) return true;
    return DatafileIsWhole(path.c_str());
}

}  // namespace

bool PatchSetsAreWhole()
{
    // A single damaged place fails the whole check.
    for (const std::string& place : PatchSetPlaces())
        if (!PatchSetHarmless(place)) return false;
    return true;
}

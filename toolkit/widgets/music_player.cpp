#include "toolkit/widgets/music_player.h"

#include "toolkit/runtime/text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kPlaylistSection = "playlist";
const char* const kCountKey = "NumberOfEntries";
// Entry keys are "File" and the entry number, counted from 1.
const char* const kEntryKeyPrefix = "File";

// "NumberOfEntries" as a number of entries that can exist: a negative or
// missing count reads as 0, and a count past the largest entry number (also
// one that does not fit an int, which Allegro's get_config_int would cut to
// arbitrary bits) as that number.
int EntryCount()
{
    const char* text = get_config_string(AsciiText(kPlaylistSection), AsciiText(kCountKey), nullptr);
    if (!text) return 0;
    const long count = std::strtol(text, nullptr, 0);
    return int(std::clamp(count, 0L, long(PlaylistPlayer::kMaxPlaylistEntries)));
}

// The entry numbers 1 .. count that have a key "File<number>" in the
// playlist section, ascending. Allegro finds a key by walking the file's
// lines, so looking up every number to the count (up to 99999 of them)
// could take minutes; the keys present are listed once instead, and only
// theirs are looked up. Keys are matched as Allegro matches them, without
// regard to case; "File01" is not the key of entry 1.
std::vector<int> EntryNumbers(int count)
{
    const char** names = nullptr;
    const int listed = list_config_entries(AsciiText(kPlaylistSection), &names);
    const size_t prefix = std::strlen(kEntryKeyPrefix);
    std::vector<int> numbers;
    for (int k = 0; k < listed; ++k) {
        const char* name = names[k];
        if (ustrnicmp(name, AsciiText(kEntryKeyPrefix), int(prefix)) != 0) continue;
        const char* digits = name + prefix;
        if (digits[0] < '1' || digits[0] > '9' || std::strlen(digits) > 5) continue;
        if (std::strspn(digits, "0123456789") != std::strlen(digits)) continue;
        const int number = std::atoi(digits);
        if (number <= count) numbers.push_back(number);
    }
    free_config_entries(&names);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

// ---- PlaylistPlayer --------------------------------------------------------

PlaylistPlayer::PlaylistPlayer()
    : random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()))
{}

PlaylistPlayer::~PlaylistPlayer()
{
    // The entries go as ClearEntries takes them, without a call to Stop: a
    // derived player has stopped its song in its own destructor, and its Stop
    // could no longer be reached from here.
    playing = false;
    entries.clear();
    current = -1;
}

void PlaylistPlayer::AddEntry(const char* fileName, int position)
{
    if (!fileName) return;
    if (position < 0 || position > GetCount()) position = GetCount();
    entries.insert(entries.begin() + position, fileName);
    if (current >= 0 && position <= current) ++current;
}

void PlaylistPlayer::RemoveEntry(int index)
{
    if (index < 0 || index >= GetCount()) return;
    if (playing && index == current) Stop();
    entries.erase(entries.begin() + index);
    if (index < current || current >= GetCount()) --current;
}

void PlaylistPlayer::ClearEntries()
{
    while (!entries.empty()) RemoveEntry(0);
    current = -1;
}

const char* PlaylistPlayer::CurrentFileName() const
{
    return current >= 0 && current < GetCount() ? entries[size_t(current)].c_str() : nullptr;
}

void PlaylistPlayer::SetShuffle(bool flag)
{
    shuffle = flag;
}

void PlaylistPlayer::SetRepeat(bool flag)
{
    repeat = flag;
}

void PlaylistPlayer::ReadPlaylist(const char* fileName)
{
    if (!fileName || !fileName[0]) return;
    const long size = RegularFileSize(fileName);
    if (size < 0 || size > kMaxPlaylistBytes) return;
    set_config_file(fileName);
    for (int i : EntryNumbers(EntryCount())) {
        const std::string key = kEntryKeyPrefix + std::to_string(i);
        const char* name = get_config_string(AsciiText(kPlaylistSection), AsciiText(key.c_str()), nullptr);
        if (name) AddEntry(name, -1);
    }
}

void PlaylistPlayer::LoadCurrent() {}

bool PlaylistPlayer::CanPlay(int index) const
{
    return index < GetCount() && (index >= 0 || current >= 0);
}

void PlaylistPlayer::Play(int index)
{
    if (!CanPlay(index)) return;
    if (index >= 0) current = index;
    if (playing) Stop();
    LoadCurrent();
    playing = true;
}

void PlaylistPlayer::Pause()
{
    playing = false;
}

void PlaylistPlayer::Resume()
{
    playing = true;
}

void PlaylistPlayer::Stop()
{
    playing = false;
}

void PlaylistPlayer::Next()
{
    if (entries.empty()) return;
    MoveTo(shuffle ? RandomOther() : Neighbour(1));
}

void PlaylistPlayer::Previous()
{
    if (entries.empty()) return;
    MoveTo(shuffle ? RandomOther() : Neighbour(-1));
}

void PlaylistPlayer::Choose(int index)
{
    if (index < 0 || index >= GetCount()) return;
    MoveTo(index);
}

bool PlaylistPlayer::IsPlaying()
{
    return playing;
}

void PlaylistPlayer::LoadPlaylist(const char* fileName, bool shuffleFlag, bool repeatFlag)
{
    ReadPlaylist(fileName);
    SetShuffle(shuffleFlag);
    SetRepeat(repeatFlag);
}

void PlaylistPlayer::MsgStart()
{
    if (!entries.empty()) Play(0);
    Widget::MsgStart();
}

void PlaylistPlayer::MsgEnd()
{
    if (playing) Stop();
    Widget::MsgEnd();
}

int PlaylistPlayer::Neighbour(int step) const
{
    const int count = GetCount();
    if (current < 0) return step > 0 ? 0 : count - 1;
    return (current + step + count) % count;
}

int PlaylistPlayer::RandomOther()
{
    const int count = GetCount();
    const bool avoidCurrent = current >= 0 && current < count && count > 1;
    const int choices = avoidCurrent ? count - 1 : count;
    int pick = std::uniform_int_distribution<int>(0, choices - 1)(random);
    if (avoidCurrent && pick >= current) ++pick;
    return pick;
}

void PlaylistPlayer::MoveTo(int index)
{
    current = index;
    if (playing) Play(-1);
}

// ---- MidiPlayer ------------------------------------------------------------

MidiPlayer::~MidiPlayer()
{
    // destroy_midi stops the song first when it is the one playing.
    midi.reset();
}

void MidiPlayer::LoadCurrent()
{
    midi.reset();
    midi = LoadMidiFile(CurrentFileName());
    failedLoads = midi ? 0 : failedLoads + 1;
}

void MidiPlayer::Play(int index)
{
    if (!CanPlay(index)) return;
    PlaylistPlayer::Play(index);
    play_midi(midi.get(), repeat);
}

void MidiPlayer::Pause()
{
    PlaylistPlayer::Pause();
    midi_pause();
}

void MidiPlayer::Resume()
{
    PlaylistPlayer::Resume();
    midi_resume();
}

void MidiPlayer::Stop()
{
    PlaylistPlayer::Stop();
    stop_midi();
}

void MidiPlayer::MsgIdle()
{
    if (playing && midi_pos < 0 && !repeat && failedLoads < GetCount()) Next();
}

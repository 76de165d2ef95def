#pragma once

#include "toolkit/core/widget.h"
#include "toolkit/widgets/midi_file.h"

#include <random>
#include <string>
#include <vector>

// An invisible widget that owns an ordered list of music file names, a
// current position and the play/pause state, and steps through the list in
// order or at random. Being a widget, it starts playing the first entry when
// its dialog starts running and stops when the dialog ends. It plays nothing
// itself: MidiPlayer does.
class PlaylistPlayer : public Widget {
public:
    // A playlist names its entries "File1", "File2", ... with at most five
    // digits, so no playlist holds more entries than this.
    static constexpr int kMaxPlaylistEntries = 99999;
    // The largest playlist file read. Every key Allegro looks up walks the
    // file's lines: a playlist of a thousand entries stays within this, and
    // reading the largest costs a fraction of a second, not minutes.
    static constexpr long kMaxPlaylistBytes = 64L << 10;

    PlaylistPlayer();
    ~PlaylistPlayer() override;

    // Stores a copy of the name before the entry at position (0..count); a
    // negative position, or one past the end, appends. An entry inserted at
    // or before the current one moves the current index along with its tune.
    void AddEntry(const char* fileName, int position);
    // Ignored unless 0 <= index < count. Playing the entry stops the player
    // first. The current index keeps its tune when an earlier entry goes,
    // and passes to the following entry when the current one goes.
    void RemoveEntry(int index);
    // Removes entry 0 until the list is empty, then no entry is current.
    void ClearEntries();
    // The name at the current index; null when no entry is current.
    const char* CurrentFileName() const;
    void SetShuffle(bool flag);
    void SetRepeat(bool flag);
    // Appends the entries of a playlist file in the PLS layout: section
    // "playlist", "NumberOfEntries" N, then the keys "File1" .. "FileN" in
    // order, a missing key skipped; N is taken as 0 to kMaxPlaylistEntries.
    // The file read becomes Allegro's current configuration file and stays
    // it. An empty path, a missing file, a path that is not a regular file
    // (a pipe would block) or a file over kMaxPlaylistBytes reads as an empty
    // playlist and leaves the current configuration file alone.
    void ReadPlaylist(const char* fileName);

    int GetCount() const { return int(entries.size()); }
    int GetCurrent() const { return current; }
    const std::string& GetEntry(int index) const { return entries[size_t(index)]; }
    bool GetShuffle() const { return shuffle; }
    bool GetRepeat() const { return repeat; }

    // The order of the virtual operations below is the player's slot table.
    // Prepares the current entry for playing (nothing here).
    virtual void LoadCurrent();
    // Plays entry index; a negative index means the current entry. Nothing
    // with an empty list, an index past the end or no current entry.
    virtual void Play(int index);
    virtual void Pause();
    virtual void Resume();
    virtual void Stop();
    // The following entry (the first after the last) or, with shuffle, a
    // random one other than the current; playing goes on with it.
    virtual void Next();
    // The preceding entry (the last before the first), or a random one.
    virtual void Previous();
    // Makes any valid index current; playing goes on with it.
    virtual void Choose(int index);
    virtual bool IsPlaying();
    // ReadPlaylist, then SetShuffle and SetRepeat.
    virtual void LoadPlaylist(const char* fileName, bool shuffle, bool repeat);

    // The first entry starts with the dialog, also when shuffle is on; the
    // music stops when the dialog ends.
    void MsgStart() override;
    void MsgEnd() override;

protected:
    // Whether Play(index) has an entry to play.
    bool CanPlay(int index) const;

    std::vector<std::string> entries;
    int current = -1;
    bool playing = false;
    bool shuffle = true;
    bool repeat = false;

private:
    // The index after (step 1) or before (step -1) the current, wrapping.
    int Neighbour(int step) const;
    // A random index other than the current one when there is a choice.
    int RandomOther();
    void MoveTo(int index);

    // The player's own generator, seeded once: picks made in the same second
    // differ, and the program's rand() sequence is left alone.
    std::minstd_rand random;
};

// Plays the entries as MIDI files through Allegro, one song at a time;
// between songs it advances on the dialog's idle messages unless repeat is
// on. A file that is missing or fails the MIDI check plays as silence.
class MidiPlayer : public PlaylistPlayer {
public:
    MidiPlayer() = default;
    ~MidiPlayer() override;

    // The loaded song of the current entry; null when it could not be loaded.
    MIDI* GetMidi() const { return midi.get(); }

    // Loads CurrentFileName() after the check (the old song goes first).
    void LoadCurrent() override;
    // The base Play, then Allegro plays the song, looped when repeat is on.
    void Play(int index) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    // At the end of a song, with repeat off, the next one. Entries that fail
    // to load are skipped this way too, but once every entry in a row has
    // failed the player waits quietly for the next Play.
    void MsgIdle() override;

protected:
    MidiPtr midi;

private:
    int failedLoads = 0;
};

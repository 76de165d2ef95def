// The MIDI check that stands between a song file and Allegro: sound files
// pass, every cut and every kind of damage that would make Allegro read past
// a track, divide by zero or allocate wildly is refused, and what passes
// loads and can be measured by Allegro without harm.
#include "support/allegro_env.h"
#include "toolkit/widgets/midi_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Long(uint32_t v)
{
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

Bytes Header(int format, int tracks, int division, uint32_t length = 6)
{
    Bytes out{'M', 'T', 'h', 'd'};
    Append(out, Long(length));
    for (int word : {format, tracks, division}) {
        out.push_back(static_cast<unsigned char>(word >> 8));
        out.push_back(static_cast<unsigned char>(word));
    }
    return out;
}

Bytes Track(const Bytes& events)
{
    Bytes out{'M', 'T', 'r', 'k'};
    Append(out, Long(uint32_t(events.size())));
    Append(out, events);
    return out;
}

const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

// A tempo, a program change and a few notes (the later ones in running status).
Bytes Tune()
{
    Bytes events = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x0B};
    Append(events, {0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 64, 100, 0x60, 64, 0});
    Append(events, {0x00, 0xF0, 0x02, 0x7E, 0xF7});  // a system-exclusive message
    Append(events, {0x00, 0xFF, 0x01, 0x03, 'Z', 'e', 'm'});
    Append(events, kEndOfTrack);
    return events;
}

Bytes File(const Bytes& events, int division = 96)
{
    Bytes out = Header(0, 1, division);
    Append(out, Track(events));
    return out;
}

// The events of Tune() with `before` inserted ahead of its end of track.
Bytes TuneWith(const Bytes& before)
{
    Bytes events = Tune();
    events.insert(events.end() - long(kEndOfTrack.size()), before.begin(), before.end());
    return events;
}

TEST(MidiCheck, SoundFilesPass)
{
    EXPECT_TRUE(MidiIsSound(File(Tune())));
    Bytes twoTracks = Header(1, 2, 480);
    Append(twoTracks, Track(Tune()));
    Append(twoTracks, Track(kEndOfTrack));
    twoTracks.insert(twoTracks.end(), {'t', 'a', 'i', 'l'});  // bytes after the last track are ignored
    EXPECT_TRUE(MidiIsSound(twoTracks));
}

TEST(MidiCheck, EveryCutIsRefused)
{
    const Bytes whole = File(Tune());
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(MidiIsSound(Bytes(whole.begin(), whole.begin() + long(cut)))) << "cut at " << cut;
}

TEST(MidiCheck, DamageThatWouldHurtAllegroIsRefused)
{
    Bytes thirtyThree = Header(1, 33, 96);
    for (int t = 0; t < 33; ++t) Append(thirtyThree, Track(kEndOfTrack));
    Bytes trackPastEnd = Header(0, 1, 96);
    Append(trackPastEnd, {'M', 'T', 'r', 'k'});
    Append(trackPastEnd, Long(1000000));
    Append(trackPastEnd, Tune());
    Bytes negativeTrack = trackPastEnd;
    negativeTrack[18] = 0xFF;
    Bytes missingTrack = Header(1, 2, 96);
    Append(missingTrack, Track(Tune()));
    Bytes otherChunk = Header(1, 2, 96);
    Append(otherChunk, Track(Tune()));
    Append(otherChunk, {'J', 'U', 'N', 'K', 0, 0, 0, 0});
    Bytes riff = {'R', 'I', 'F', 'F'};
    Append(riff, File(Tune()));
    Bytes noEnd = Tune();
    noEnd.resize(noEnd.size() - kEndOfTrack.size());

    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"no header", Track(Tune())},
        {"RIFF wrapper", riff},
        {"header length 8",
         [] {
             Bytes f = Header(0, 1, 96, 8);
             Append(f, {0, 0});
             Append(f, Track(Tune()));
             return f;
         }()},
        {"format 2",
         [] {
             Bytes f = Header(2, 1, 96);
             Append(f, Track(Tune()));
             return f;
         }()},
        {"no tracks", Header(0, 0, 96)},
        {"33 tracks", thirtyThree},
        {"division 0", File(Tune(), 0)},
        {"track length past the end", trackPastEnd},
        {"negative track length", negativeTrack},
        {"announced track missing", missingTrack},
        {"chunk that is not a track", otherChunk},
        {"empty track", File({})},
        {"no end of track", File(noEnd)},
        {"data byte without status", File({0x00, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00})},
        {"running status after a meta event", File(TuneWith({0x00, 0x3C, 0x40}))},
        {"note number over 127", File(TuneWith({0x00, 0x90, 0xC8, 0x40}))},
        {"delta time of five bytes", File(TuneWith({0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 0x01}))},
        {"meta length past the track", File(TuneWith({0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'x'}))},
        {"sysex length past the track", File(TuneWith({0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x41}))},
        {"tempo of two bytes", File(TuneWith({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}))},
        {"tempo of zero", File(TuneWith({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}))},
        {"end of track with data", File({0x00, 0xFF, 0x2F, 0x01, 0x00})},
        {"system common status", File(TuneWith({0x00, 0xF2, 0x00, 0x00}))},
        {"huge",
         [] {
             Bytes f = File(Tune());
             f.resize(size_t(kMaxMidiFileBytes) + 1);
             return f;
         }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(MidiIsSound(c.file)) << c.what;
}

// Random damage to a sound file: whatever the check lets through must load
// and be walked to its end by Allegro (get_midi_length runs the player's own
// event reader over every track) without a fault.
TEST(MidiCheck, WhatPassesAfterRandomDamageIsSafeToMeasure)
{
    Bytes base = Header(1, 2, 96);
    Append(base, Track(Tune()));
    Append(base, Track(TuneWith({0x10, 0xB0, 0x07, 0x64, 0x10, 0xE0, 0x00, 0x40})));
    std::mt19937 random(1234);
    int passed = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes damaged = base;
        const int hits = 1 + int(random() % 3);
        for (int h = 0; h < hits; ++h) damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
        if (!MidiIsSound(damaged)) continue;
        ++passed;
        MidiPtr midi = LoadMidiBytes(damaged);
        ASSERT_TRUE(midi) << "round " << round;
        get_midi_length(midi.get());
    }
    EXPECT_GT(passed, 0);  // the damage must not always hit the structure
}

TEST(MidiCheck, FilesAreReadOnlyWhenRegularAndSmall)
{
    const std::string dir = testenv::TempDir("midi_file");
    const std::string good = dir + "/good.mid";
    const Bytes tune = File(Tune());
    testenv::WriteFile(good, std::string(tune.begin(), tune.end()));
    const std::string pipe = dir + "/pipe.mid";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));

    EXPECT_TRUE(LoadMidiFile(good.c_str()));
    EXPECT_EQ(long(tune.size()), RegularFileSize(good.c_str()));
    const char* refused[] = {nullptr, "", "missing.mid", dir.c_str(), pipe.c_str()};
    for (const char* path : refused) {
        EXPECT_FALSE(LoadMidiFile(path)) << (path ? path : "null");
        EXPECT_EQ(-1, RegularFileSize(path)) << (path ? path : "null");
    }
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ReadSmallFile(good.c_str(), long(tune.size()) - 1, bytes));
    EXPECT_TRUE(ReadSmallFile(good.c_str(), long(tune.size()), bytes));
    EXPECT_EQ(tune, bytes);
}

// The sample-based MIDI driver's instruments: the file the configuration
// names, or patches.dat where Allegro looks for it, is read with Allegro's
// data-file loader while music plays. A damaged or blocking one keeps the
// MIDI driver from starting; a missing one or a folder of patches does not.
TEST(PatchSets, OnlyWholeDataFilesOrFoldersLetTheMidiDriverStart)
{
    const std::string whole = testenv::ReadFile(std::string(ZEMBRA_RUN_DIR) + "/patches.dat");
    if (whole.empty()) GTEST_SKIP() << "no patches.dat built";
    const std::string dir = testenv::TempDir("patch_sets");
    testenv::WriteFile(dir + "/whole.dat", whole);
    testenv::WriteFile(dir + "/cut.dat", whole.substr(0, whole.size() / 2));
    ASSERT_EQ(0, mkfifo((dir + "/pipe.dat").c_str(), 0600));
    ASSERT_TRUE(PatchSetsAreWhole()) << "nothing beside the test program";

    const struct {
        std::string named;
        bool whole;
    } cases[] = {
        {dir + "/whole.dat", true}, {dir + "/missing.dat", true}, {dir, true},
        {dir + "/cut.dat", false},  {dir + "/pipe.dat", false},
    };
    for (const auto& c : cases) {
        set_config_string("sound", "patches", c.named.c_str());
        EXPECT_EQ(c.whole, PatchSetsAreWhole()) << c.named;
    }
    set_config_string("sound", "patches", nullptr);

    // Not named: patches.dat in the folder ALLEGRO names.
    const std::string folder = testenv::TempDir("patch_sets_allegro");
    setenv("ALLEGRO", folder.c_str(), 1);
    EXPECT_TRUE(PatchSetsAreWhole());
    testenv::WriteFile(folder + "/patches.dat", whole.substr(0, 1000));
    EXPECT_FALSE(PatchSetsAreWhole());
    testenv::WriteFile(folder + "/patches.dat", whole);
    EXPECT_TRUE(PatchSetsAreWhole());
    unsetenv("ALLEGRO");
}

}  // namespace

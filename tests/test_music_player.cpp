// The playlist player's rules (positions, wrapping, shuffle, pause, removal,
// insertion), reading PLS playlists including broken ones, and the MIDI
// player in a running dialog on the game's own playlist. This program never
// installs sound, as with "disable" set in the configuration: every call
// must still work and stay silent.
#include "support/allegro_env.h"
#include "toolkit/core/dialog.h"
#include "toolkit/widgets/music_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts what the player asks of a subclass.
class CountingPlayer : public PlaylistPlayer {
public:
    int loads = 0;
    int stops = 0;
    // Loading is replaced by a counter, so no file is ever opened.
    void LoadCurrent() override { ++loads; }
    // Counts the call, then runs the base version so the player's own stopping still takes place.
    void Stop() override
    {
        ++stops;
        PlaylistPlayer::Stop();
    }
};

std::vector<std::string> Entries(const PlaylistPlayer& p)
{
    std::vector<std::string> out;
    for (int i = 0; i < p.GetCount(); ++i) out.push_back(p.GetEntry(i));
    return out;
}

// A player with `count` entries "t0", "t1", ..., in order, at `current`.
void Fill(CountingPlayer& p, int count, int current, bool playing)
{
    // Index -1 appends, so entry i is named "t" followed by i. Shuffle is off so Next and Previous
    // step in order.
    for (int i = 0; i < count; ++i) p.AddEntry(("t" + std::to_string(i)).c_str(), -1);
    p.SetShuffle(false);
    // Play also loads, which is why the counters are cleared afterwards; with current -1 nothing
    // is played and there is no current entry.
    if (current >= 0) p.Play(current);
    if (!playing) p.Pause();
    p.loads = p.stops = 0;
}

TEST(PlaylistPlayer, Rules)
{
    // Each case builds a player with Fill and runs act, then checks the current index, the playing
    // flag, and the loads and stops that act alone caused.
    const struct {
        const char* what;
        int count, current;
        bool playing;
        std::function<void(CountingPlayer&)> act;
        int wantCurrent;
        bool wantPlaying;
        int wantLoads, wantStops;
    } cases[] = {
        {"empty: Play(0)", 0, -1, false, [](CountingPlayer& p) { p.Play(0); }, -1, false, 0, 0},
        {"empty: Play(-1)", 0, -1, false, [](CountingPlayer& p) { p.Play(-1); }, -1, false, 0, 0},
        {"empty: Next, Previous, Choose", 0, -1, false,
         [](CountingPlayer& p) {
             // On an empty list every step, shuffled or not, must leave no current entry and load
             // nothing.
             p.Next();
             p.Previous();
             p.SetShuffle(true);
             p.Next();
             p.Previous();
             p.Choose(0);
         },
         -1, false, 0, 0},
        {"empty: start of the dialog", 0, -1, false, [](CountingPlayer& p) { p.MsgStart(); }, -1, false, 0, 0},
        {"Play(-1) with no current entry", 3, -1, false, [](CountingPlayer& p) { p.Play(-1); }, -1, false, 0, 0},
        {"Play past the end", 3, 1, true, [](CountingPlayer& p) { p.Play(3); }, 1, true, 0, 0},
        {"Play far past the end", 3, 1, false, [](CountingPlayer& p) { p.Play(1000); }, 1, false, 0, 0},
        {"Play(-1) plays the current entry", 3, 1, false, [](CountingPlayer& p) { p.Play(-1); }, 1, true, 1, 0},
        {"Play stops a playing song first", 3, 1, true, [](CountingPlayer& p) { p.Play(2); }, 2, true, 1, 1},
        {"Next wraps from the last to the first", 3, 2, true, [](CountingPlayer& p) { p.Next(); }, 0, true, 1, 1},
        {"Previous wraps from the first to the last", 3, 0, true, [](CountingPlayer& p) { p.Previous(); }, 2, true, 1,
         1},
        {"Next with no current entry", 3, -1, false, [](CountingPlayer& p) { p.Next(); }, 0, false, 0, 0},
        {"Previous with no current entry", 3, -1, false, [](CountingPlayer& p) { p.Previous(); }, 2, false, 0, 0},
        {"Next while paused starts nothing", 3, 0, false, [](CountingPlayer& p) { p.Next(); }, 1, false, 0, 0},
        {"Choose the first entry", 3, 1, true, [](CountingPlayer& p) { p.Choose(0); }, 0, true, 1, 1},
        {"Choose the last entry", 3, 1, false, [](CountingPlayer& p) { p.Choose(2); }, 2, false, 0, 0},
        {"Choose outside the list", 3, 1, true,
         [](CountingPlayer& p) {
             // Indexes past either end are ignored: the entry stays, and nothing is loaded or
             // stopped.
             p.Choose(3);
             p.Choose(-1);
         },
         1, true, 0, 0},
        {"the dialog starts the first entry, shuffled too", 3, -1, false,
         [](CountingPlayer& p) {
             // Even with shuffle on, the dialog's start plays entry 0 first.
             p.SetShuffle(true);
             p.MsgStart();
         },
         0, true, 1, 0},
        {"the dialog's end stops the music", 3, 1, true, [](CountingPlayer& p) { p.MsgEnd(); }, 1, false, 0, 1},
        {"the dialog's end with nothing playing", 3, 1, false, [](CountingPlayer& p) { p.MsgEnd(); }, 1, false, 0, 0},
        {"Pause keeps the entry", 3, 1, true, [](CountingPlayer& p) { p.Pause(); }, 1, false, 0, 0},
        {"removing the playing entry stops it", 3, 1, true, [](CountingPlayer& p) { p.RemoveEntry(1); }, 1, false, 0,
         1},
        {"removing the last entry while it is current", 3, 2, false, [](CountingPlayer& p) { p.RemoveEntry(2); }, 1,
         false, 0, 0},
        {"removing an earlier entry keeps the tune", 3, 2, true, [](CountingPlayer& p) { p.RemoveEntry(0); }, 1, true,
         0, 0},
        {"removing a later entry", 3, 0, true, [](CountingPlayer& p) { p.RemoveEntry(2); }, 0, true, 0, 0},
        {"removing outside the list", 3, 1, true,
         [](CountingPlayer& p) {
             p.RemoveEntry(3);
             p.RemoveEntry(-1);
         },
         1, true, 0, 0},
        {"removing the only entry", 1, 0, true, [](CountingPlayer& p) { p.RemoveEntry(0); }, -1, false, 0, 1},
        {"inserting at the current entry keeps the tune", 3, 1, true, [](CountingPlayer& p) { p.AddEntry("new", 1); },
         2, true, 0, 0},
        {"inserting before the current entry keeps the tune", 3, 2, true,
         [](CountingPlayer& p) { p.AddEntry("new", 0); }, 3, true, 0, 0},
        {"inserting after the current entry", 3, 1, true, [](CountingPlayer& p) { p.AddEntry("new", 2); }, 1, true, 0,
         0},
        {"clearing the list", 3, 1, true, [](CountingPlayer& p) { p.ClearEntries(); }, -1, false, 0, 1},
    };
    // A fresh player for each case, so no counts or entries carry over.
    for (const auto& c : cases) {
        CountingPlayer p;
        Fill(p, c.count, c.current, c.playing);
        // The current name is kept before the action, with no entry read as the empty string, so
        // the check below can see whether the same tune is still current.
        const char* tune = p.CurrentFileName();
        const std::string before = tune ? tune : "";
        c.act(p);
        EXPECT_EQ(c.wantCurrent, p.GetCurrent()) << c.what;
        EXPECT_EQ(c.wantPlaying, p.IsPlaying()) << c.what;
        EXPECT_EQ(c.wantLoads, p.loads) << c.what;
        EXPECT_EQ(c.wantStops, p.stops) << c.what;
        // A null file name must go with having no current entry, in every case.
        EXPECT_EQ(c.wantCurrent < 0, p.CurrentFileName() == nullptr) << c.what;
        // Only cases whose description says so are checked. Inserting at or before the current
        // entry moves its index up by one but keeps the same tune current: inserting at 1 while t1
        // is current makes index 2, still t1.
        if (std::string(c.what).find("keeps the tune") != std::string::npos) {
            EXPECT_EQ(before, p.CurrentFileName()) << c.what;
        }
    }
}

// The list grows as [b], then [a,b], then [a,b,d] (2 equals the size, so d goes at the end), then
// [a,b,c,d]. An index of 99 appends e.
TEST(PlaylistPlayer, AddEntryPositions)
{
    CountingPlayer p;
    p.AddEntry("b", -1);
    p.AddEntry("a", 0);
    p.AddEntry("d", 2);
    p.AddEntry("c", 2);
    p.AddEntry("e", 99);
    p.AddEntry(nullptr, 0);
    // The null name adds nothing.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e"}), Entries(p));
}

// Shuffled steps never pick the playing tune again while there is another,
// stay inside the list and reach every entry.
TEST(PlaylistPlayer, ShuffleNeverRepeatsTheCurrentTune)
{
    // One tune can only repeat itself, two must alternate, and three or seven leave real choices.
    for (int count : {1, 2, 3, 7}) {
        CountingPlayer p;
        Fill(p, count, 0, true);
        p.SetShuffle(true);
        // Fill already played entry 0, so it counts as seen.
        std::set<int> seen{0};
        for (int step = 0; step < 300; ++step) {
            const int before = p.GetCurrent();
            // Alternating Next and Previous checks both directions of the shuffle.
            if (step % 2)
                p.Next();
            else
                p.Previous();
            ASSERT_GE(p.GetCurrent(), 0);
            ASSERT_LT(p.GetCurrent(), count);
            // With a single tune the same entry must come back, so the no-repeat check needs two
            // or more.
            if (count > 1) {
                ASSERT_NE(before, p.GetCurrent()) << count << " tunes, step " << step;
            }
            seen.insert(p.GetCurrent());
        }
        EXPECT_EQ(size_t(count), seen.size());
        EXPECT_TRUE(p.IsPlaying());
        // Every step loads exactly one song, even when the only tune is chosen again.
        EXPECT_EQ(300, p.loads);
    }
}

// ---- Playlist files --------------------------------------------------------

class PlaylistFile : public ::testing::Test {
protected:
    // Writes into the fixture's own temporary directory and returns the full path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        testenv::WriteFile(path, text);
        return path;
    }
    std::vector<std::string> Read(const std::string& path)
    {
        // A fresh player, so only what this file supplies is returned.
        PlaylistPlayer p;
        p.ReadPlaylist(path.c_str());
        return Entries(p);
    }
    std::string dir = testenv::TempDir("playlist_file");
};

TEST_F(PlaylistFile, EntriesAreReadInOrderAndGapsSkipped)
{
    using List = std::vector<std::string>;
    // Entries are looked up from File1 to the count, so File0 is never read while File10, the
    // tenth, is.
    std::string tenKeys = "[playlist]\nNumberOfEntries=10\nFile0=zero\nFile10=ten\n";
    std::mt19937 random(7);
    // Seeded bytes, so the same noise is read on every run.
    std::string binary(4096, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    // By these cases: a count in hexadecimal is accepted, and the largest int or a count past int
    // still reads File99999 but never File100000. A negative count reads nothing. Keys match in
    // any case; of two keys for 7, the earlier one (file7=g) wins, and entries come out by number,
    // not by file order.
    const struct {
        const char* what;
        std::string text;
        List want;
    } cases[] = {
        {"three announced, two present",
         "[playlist]\nNumberOfEntries=3\nFile1=one.mid\nFile3=three.mid\nTitle1=One\nVersion=2\n",
         {"one.mid", "three.mid"}},
        {"File10 read, File0 never", tenKeys, {"ten"}},
        {"keys past NumberOfEntries", "[playlist]\nNumberOfEntries=1\nFile1=a\nFile2=b\n", {"a"}},
        {"no NumberOfEntries", "[playlist]\nFile1=a\n", {}},
        {"other section", "[music]\nNumberOfEntries=1\nFile1=a\n", {}},
        {"negative count", "[playlist]\nNumberOfEntries=-5\nFile1=a\n", {}},
        {"huge count", "[playlist]\nNumberOfEntries=2147483647\nFile1=a\nFile99999=z\nFile100000=y\n", {"a", "z"}},
        {"count past int", "[playlist]\nNumberOfEntries=99999999999999\nFile1=a\nFile99999=z\n", {"a", "z"}},
        {"count in hexadecimal", "[playlist]\nNumberOfEntries=0x2\nFile1=a\nFile2=b\n", {"a", "b"}},
        {"keys in any order and case; File01 is no entry's key",
         "[playlist]\nNumberOfEntries=99999\nFile99999=z\nfile7=g\nFile01=x\nFILE3=c\nFile7=second\n",
         {"c", "g", "z"}},
        {"empty file", "", {}},
        {"binary file", binary, {}},
    };
    for (const auto& c : cases) {
        // Timing each read shows that a count in the billions does not mean that many lookups.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(c.want, Read(Write("list.pls", c.text))) << c.what;
        // Bounded work: even the largest count is a few lookups per entry.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.what;
    }
}

// The largest playlist read: as many entries as fit, the count at its
// largest; each key present is looked up once, not every number to the count.
TEST_F(PlaylistFile, TheLargestPlaylistIsReadWhole)
{
    // 99999 is the count at its largest, since no key past it is ever read.
    std::string text = "[playlist]\nNumberOfEntries=99999\n";
    std::vector<std::string> want;
    while (true) {
        const std::string name = std::to_string(want.size() + 1) + ".mid";
        const std::string line = "File" + std::to_string(want.size() + 1) + "=" + name + "\n";
        // Lines are added only while the text stays within kMaxPlaylistBytes, so a playlist of
        // exactly that size must still be read whole.
        if (long(text.size() + line.size()) > PlaylistPlayer::kMaxPlaylistBytes) break;
        text += line;
        want.push_back(name);
    }
    EXPECT_EQ(want, Read(Write("large.pls", text)));
}

TEST_F(PlaylistFile, WhatIsNoPlaylistFileReadsAsEmpty)
{
    // Opening a named pipe with no writer blocks; it must be refused, not waited on.
    const std::string pipe = dir + "/pipe.pls";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    // A valid playlist followed by kMaxPlaylistBytes of filler, so the file is over the limit by
    // the length of its first lines.
    const std::string huge = Write("huge.pls", "[playlist]\nNumberOfEntries=1\nFile1=a\n" +
                                                   std::string(size_t(PlaylistPlayer::kMaxPlaylistBytes), '#'));
    // The configuration in force stays when there is no file to read.
    const std::string config = Write("config.ini", "[MUSIC]\nplaylist = x\n");
    // This configuration holds playlist = x, and it must still be in force after each refused
    // read.
    set_config_file(config.c_str());
    // Tried in turn: an empty path, a missing file, a directory, a pipe and an oversize file.
    for (const std::string& path : {std::string(), dir + "/missing.pls", dir, pipe, huge}) {
        EXPECT_TRUE(Read(path).empty()) << path;
        EXPECT_STREQ("x", get_config_string("MUSIC", "playlist", "")) << path;
    }
}

TEST_F(PlaylistFile, LoadPlaylistAppendsSetsTheFlagsAndStaysTheConfiguration)
{
    const std::string path = Write("list.pls", "[playlist]\nNumberOfEntries=2\nFile1=a.mid\nFile2=b.mid\n");
    PlaylistPlayer p;
    p.AddEntry("first.mid", -1);
    // The two entries go after the one already there; going by the checks below, the second
    // argument sets shuffle and the third sets repeat.
    p.LoadPlaylist(path.c_str(), false, true);
    EXPECT_EQ((std::vector<std::string>{"first.mid", "a.mid", "b.mid"}), Entries(p));
    EXPECT_FALSE(p.GetShuffle());
    EXPECT_TRUE(p.GetRepeat());
    // After loading, the playlist file is the configuration Allegro reads, so its keys can be
    // looked up.
    EXPECT_STREQ("b.mid", get_config_string("playlist", "File2", ""));
}

// ---- The MIDI player in a dialog -------------------------------------------

// Runs in the run directory, where the game's playlist names its songs.
class MidiPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths in the game's playlist are relative to the run directory.
        ASSERT_EQ(0, chdir(ZEMBRA_RUN_DIR));
        dialog.Add(&player, KEEP, KEEP, KEEP, KEEP);
    }
    void TearDown() override
    {
        // A test that stopped early leaves its dialog running, so it is shut down here. stop_midi
        // then leaves no song for the next test before the directory is restored.
        if (run) dialog.ShutdownDialog(run);
        stop_midi();
        ASSERT_EQ(0, chdir(ZEMBRA_TEST_TMP));
    }
    void Start()
    {
        // Starting the dialog sends the player its start message, which plays the first entry.
        run = dialog.InitDialog(-1);
        ASSERT_NE(nullptr, run);
    }
    void Passes(int n)
    {
        // One UpdateDialog per pass; the tests below expect a song's end to be noticed on these
        // passes.
        for (int i = 0; i < n; ++i) dialog.UpdateDialog(run);
    }
    void End()
    {
        dialog.ShutdownDialog(run);
        run = nullptr;
    }

    Dialog dialog{2};
    MidiPlayer player;
    PlayerState* run = nullptr;
};

TEST_F(MidiPlayerTest, TheGamePlaylistStartsWithTheMenuTuneAndStopsWithTheDialog)
{
    player.ReadPlaylist("music/zembra.pls");
    player.SetRepeat(true);
    ASSERT_EQ(4, player.GetCount());
    Start();
    EXPECT_EQ(0, player.GetCurrent());
    EXPECT_STREQ("music/menu.mid", player.CurrentFileName());
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_NE(nullptr, player.GetMidi());
    Passes(20);
    // midi_pos stays at zero or above while a song plays, even with no sound installed, and goes
    // negative once the dialog's end stops it.
    EXPECT_GE(midi_pos, 0);
    End();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_LT(midi_pos, 0);
}

// The end of a song is midi_pos going negative; stopping Allegro's player
// behind the widget's back ends the song at once.
TEST_F(MidiPlayerTest, AtTheEndOfASongRepeatDecides)
{
    player.ReadPlaylist("music/zembra.pls");
    player.SetShuffle(false);
    player.SetRepeat(true);
    Start();
    // stop_midi makes midi_pos negative, which the player's passes take as the end of the song.
    stop_midi();
    Passes(5);
    EXPECT_EQ(0, player.GetCurrent()) << "repeat on: the song plays on, never the next";

    player.SetRepeat(false);
    // Play(-1) restarts the current entry, so there is a song to end again.
    player.Play(-1);
    stop_midi();
    Passes(1);
    EXPECT_EQ(1, player.GetCurrent()) << "repeat off: the next song";
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NE(nullptr, player.GetMidi());

    player.Pause();
    stop_midi();
    Passes(5);
    EXPECT_EQ(1, player.GetCurrent()) << "paused: nothing advances";
}

TEST_F(MidiPlayerTest, BadEntriesPlayAsSilenceAndAreSkipped)
{
    // Five entries that cannot load: a missing file, text that is no MIDI, the first half of the
    // menu tune, a directory and an empty path.
    const std::string dir = testenv::TempDir("midi_player");
    const std::string notMidi = dir + "/text.mid";
    const std::string cut = dir + "/cut.mid";
    testenv::WriteFile(notMidi, "[playlist]\nthis is no song\n");
    const std::string menu = testenv::ReadFile("music/menu.mid");
    testenv::WriteFile(cut, menu.substr(0, menu.size() / 2));
    player.AddEntry((dir + "/missing.mid").c_str(), -1);
    player.AddEntry(notMidi.c_str(), -1);
    player.AddEntry(cut.c_str(), -1);
    player.AddEntry(dir.c_str(), -1);
    player.AddEntry("", -1);
    player.SetShuffle(false);
    player.SetRepeat(false);
    Start();
    EXPECT_TRUE(player.IsPlaying());
    // The player counts as playing even though no song could be loaded.
    EXPECT_EQ(nullptr, player.GetMidi());
    // Every entry is tried once, then the player waits instead of reloading
    // files on every pass.
    Passes(50);
    EXPECT_EQ(4, player.GetCurrent());
    EXPECT_EQ(nullptr, player.GetMidi());

    // The good song becomes entry 5, after the five bad ones.
    player.AddEntry("music/runner.mid", -1);
    player.Play(5);
    EXPECT_NE(nullptr, player.GetMidi());
    stop_midi();
    Passes(50);
    EXPECT_EQ(5, player.GetCurrent()) << "past the bad entries round to the good song again";
    EXPECT_NE(nullptr, player.GetMidi());
}

TEST_F(MidiPlayerTest, RemovingThePlayingEntryStopsTheMusic)
{
    player.ReadPlaylist("music/zembra.pls");
    Start();
    Passes(5);
    ASSERT_GE(midi_pos, 0);
    // The next entry moves into place 0, so three entries remain and the current name becomes the
    // runner tune.
    player.RemoveEntry(0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_LT(midi_pos, 0);
    EXPECT_EQ(3, player.GetCount());
    EXPECT_STREQ("music/runner.mid", player.CurrentFileName());
}

TEST_F(MidiPlayerTest, APlayerGoesWhilePlaying)
{
    // A player outside any dialog, so it never gets a start message.
    auto doomed = std::make_unique<MidiPlayer>();
    doomed->ReadPlaylist("music/zembra.pls");
    doomed->Play(2);
    ASSERT_NE(nullptr, doomed->GetMidi());
    doomed->Pause();
    doomed->Resume();
    // Destroying the player while its song is loaded, after a pause and resume, must stop
    // Allegro's playback, which shows as midi_pos below 0.
    doomed.reset();
    EXPECT_LT(midi_pos, 0);
}

}  // namespace

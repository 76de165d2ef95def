// The tune compiler: the notation's rules on small tunes, and the game's own
// tunes as built into the run directory: sound MIDI files that Allegro
// loads, of the right length, named by the playlist with the menu tune first.
#include "support/allegro_env.h"
#include "toolkit/widgets/midi_file.h"
#include "toolkit/widgets/music_player.h"

#include "score.h"
#include "smf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Only the four fields the notation sets are copied, so a whole expected list can be checked with
// one EXPECT_EQ; operator== compares all four.
struct Written {
    long start, length;
    int key, velocity;
    bool operator==(const Written& o) const
    {
        return start == o.start && length == o.length && key == o.key && velocity == o.velocity;
    }
};

// Copies the notes in the voice's stored order; the expected lists below assume that order, with
// chord notes as written (e4 before g4).
std::vector<Written> NotesOf(const Voice& voice)
{
    std::vector<Written> out;
    for (const Note& n : voice.notes) out.push_back({n.start, n.length, n.key, n.velocity});
    return out;
}

constexpr long Q = kTicksPerQuarter;

// With meter 3/4 a bar is three quarters. In bar one, c4q takes 0..Q, the dotted e4+g4 chord
// Q..5Q/2, and f#4e the last half quarter. In bar two, the tie -q lengthens f#4 to Q/2+Q, the
// three triplet eighths take Q/3 each from 4Q, and a4 takes 5Q..6Q. A pass is 6Q, so "play s s+2"
// gives 12Q; at 120 beats a minute that is 12 × 0.5 s = 6 s.
TEST(Notation, NotesChordsTiesRepeatsAndTransposition)
{
    const std::string tune =
        "title  Test # a comment\n"
        "tempo 120\nmeter 3/4\n"
        "voice lead program 12 velocity 80\n"
        "voice kit drums volume 127\n"
        "section s\n"
        "lead: c4q e4+g4q. f#4e | -q bb3e3 bb3e3 bb3e3 v100 >a4q |\n"
        "kit*2: k+hq sq rq |\n"
        "end\n"
        "play s s+2\n";
    Score score;
    std::string error;
    ASSERT_TRUE(ParseScore(tune, score, error)) << error;
    // The text after # is dropped and the spaces around the title go with it.
    EXPECT_EQ("Test", score.title);
    EXPECT_EQ(12 * Q, score.length);
    EXPECT_DOUBLE_EQ(6.0, score.Seconds());
    ASSERT_EQ(2u, score.voices.size());
    // The voice declared as drums gets channel 9; the lead gets channel 0.
    EXPECT_EQ(0, score.voices[0].channel);
    EXPECT_EQ(9, score.voices[1].channel);
    const std::vector<Written> firstPass = {
        {0, Q, 60, 80},
        {Q, 3 * Q / 2, 64, 80},
        {Q, 3 * Q / 2, 67, 80},
        {5 * Q / 2, Q / 2 + Q, 66, 80},
        {4 * Q, Q / 3, 58, 80},
        {4 * Q + Q / 3, Q / 3, 58, 80},
        {4 * Q + 2 * Q / 3, Q / 3, 58, 80},
        {5 * Q, Q, 69, 120},
    };
    const std::vector<Written> lead = NotesOf(score.voices[0]);
    ASSERT_EQ(16u, lead.size());
    // The second pass, s+2, repeats the first eight notes two semitones up and one pass (6Q)
    // later.
    EXPECT_EQ(firstPass, std::vector<Written>(lead.begin(), lead.begin() + 8));
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(firstPass[i].key + 2, lead[i + 8].key);
        EXPECT_EQ(firstPass[i].start + 6 * Q, lead[i + 8].start);
    }
    const std::vector<Written> kit = NotesOf(score.voices[1]);
    ASSERT_EQ(12u, kit.size());  // two bars a pass, drums not transposed
    // k and h sound together at 0 and s follows at Q, so index 2 is s. The rest rq adds no note,
    // which gives three notes a bar; kit[11] is the s of the last bar, still key 38 under +2.
    EXPECT_EQ((Written{0, Q, 36, 90}), kit[0]);
    EXPECT_EQ((Written{Q, Q, 38, 90}), kit[2]);
    EXPECT_EQ(38, kit[11].key);
}

TEST(Notation, MistakesAreReportedWithTheirLine)
{
    const std::string head = "tempo 100\nvoice a program 1\nvoice b program 2\nsection s\n";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"short bar", head + "a: c4q c4q c4q |\nend\nplay s\n", "line 5: a bar of voice \"a\" does not add up"},
        {"long last bar", head + "a: c4w c4q\nend\nplay s\n", "line 5: the last bar of voice \"a\" does not add up"},
        {"voices of different lengths", head + "a: c4w\nb: c4w | c4w\nend\nplay s\n", "line 7: in section \"s\""},
        {"unknown voice", head + "c: c4w\nend\n", "line 5: unknown voice \"c\""},
        {"bad note", head + "a: h4w\nend\n", "line 5: bad note \"h4w\""},
        {"note outside MIDI", head + "a: g#9w\nend\n", "line 5: bad note \"g#9w\""},
        {"bad length", head + "a: c4x\nend\n", "line 5: bad length in \"c4x\""},
        {"tie with nothing before", head + "a: -w\nend\n", "line 5: a tie needs a note or rest before it"},
        {"transposed out of range", head + "a: g9w\nend\nplay s+1\n", "line 7: a transposed note"},
        {"unknown section", head + "a: c4w\nend\nplay t\n", "line 7: unknown section \"t\""},
        {"section not ended", head + "a: c4w\n", "section \"s\" has no \"end\""},
        {"nothing played", head + "a: c4w\nend\n", "nothing to play"},
        {"tempo too slow", "tempo 5\n", "line 1: tempo must be 20 to 300"},
        {"odd meter unit", "meter 4/3\n", "line 1: meter must look like"},
    };
    for (const auto& c : cases) {
        Score score;
        std::string error;
        EXPECT_FALSE(ParseScore(c.text, score, error)) << c.what;
        // Each message is a prefix: find returning 0 means the error text starts with it.
        EXPECT_EQ(0u, error.find(c.message)) << c.what << ": " << error;
    }
}

// The writer's file is sound, and Allegro measures the length the score has.
TEST(Notation, TheWrittenFileIsSoundAndAsLong)
{
    Score score;
    std::string error;
    // Two halves and a whole make eight quarters a pass; at tempo 240 a quarter lasts 0.25 s, so
    // two passes last 4 s.
    ASSERT_TRUE(ParseScore("tempo 240\nvoice v\nsection s\nv: c4h e4h | g4w |\nend\nplay s*2\n", score, error));
    const std::vector<unsigned char> smf = WriteSmf(score);
    EXPECT_TRUE(MidiIsSound(smf));
    MidiPtr midi = LoadMidiBytes(smf);
    ASSERT_TRUE(midi);
    EXPECT_NEAR(4, get_midi_length(midi.get()), 1);  // Allegro counts whole seconds
}

// The tunes as built: the playlist's first entry is the menu tune, and
// every tune is a sound MIDI file of 30 to 90 seconds.
TEST(OurMusic, TheBuiltTunesAreSoundAndOfTheRightLength)
{
    // The playlist names its tunes by paths relative to the run directory; the last line returns
    // to the temporary directory for the tests that follow.
    ASSERT_EQ(0, chdir(ZEMBRA_RUN_DIR));
    PlaylistPlayer playlist;
    playlist.ReadPlaylist("music/zembra.pls");
    ASSERT_GE(playlist.GetCount(), 4);
    EXPECT_EQ("music/menu.mid", playlist.GetEntry(0));
    for (int i = 0; i < playlist.GetCount(); ++i) {
        const std::string& path = playlist.GetEntry(i);
        std::vector<unsigned char> bytes;
        // With kMaxMidiFileBytes as the limit, a tune larger than MidiIsSound accepts already
        // fails here.
        ASSERT_TRUE(ReadSmallFile(path.c_str(), kMaxMidiFileBytes, bytes)) << path;
        EXPECT_TRUE(MidiIsSound(bytes)) << path;
        MidiPtr midi = LoadMidiFile(path.c_str());
        ASSERT_TRUE(midi) << path;
        const int seconds = get_midi_length(midi.get());
        EXPECT_GE(seconds, 30) << path;
        EXPECT_LE(seconds, 90) << path;
    }
    EXPECT_EQ(0, chdir(ZEMBRA_TEST_TMP));
}

}  // namespace

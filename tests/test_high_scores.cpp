// The high-score table: places and insertion, the file's bytes, short and
// missing files, and writing that never leaves a broken file behind; the
// high-score dialog in entry and display mode, a name typed into it through
// the window's own loop.

#include "game/high_score_dialog.h"
#include "game/high_scores.h"
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/modal_parent.h"
#include "toolkit/core/dialog.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A table whose places 0..9 hold these scores, named "P0".."P9".
HighScoreTable TableOf(const std::vector<int>& scores)
{
    HighScoreTable table;
    for (int p = 0; p < kHighScoreEntries; ++p) {
        // A fresh table maps place p to slot p, so writing slot p here fills place p; the caller
        // must pass at least kHighScoreEntries scores.
        table.scores[p] = scores[p];
        // The name is zeroed first, so the bytes after the two characters read as the end of the
        // name.
        std::memset(table.names[p], 0, kHighScoreNameLength);
        table.names[p][0] = 'P';
        table.names[p][1] = static_cast<char>('0' + p);
    }
    return table;
}

std::vector<std::string> Names(const HighScoreTable& table)
{
    std::vector<std::string> names;
    // Names are read by place through NameAt, not by raw slot, so tables whose slots are arranged
    // differently still compare equal when their places match.
    for (int p = 0; p < kHighScoreEntries; ++p) names.push_back(table.NameAt(p));
    return names;
}

std::vector<int> Scores(const HighScoreTable& table)
{
    std::vector<int> scores;
    // Scores are read by place, like Names above.
    for (int p = 0; p < kHighScoreEntries; ++p) scores.push_back(table.ScoreAt(p));
    return scores;
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    // The bytes are copied as unsigned char, so escapes such as "\x91" compare equal to encoded
    // bytes whatever the sign of char.
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> files;
    // Only the directory's own entries are listed, by file name. The write tests use this to show
    // that no second file is left beside the table.
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename().string());
    return files;
}

std::vector<unsigned char> Record(const HighScoreBytes& file, int place)
{
    // The encoded file holds one record per place. The tests read each record as 20 name bytes
    // followed by 4 score bytes.
    const auto* start = file.data() + static_cast<std::size_t>(place) * kHighScoreRecordSize;
    return std::vector<unsigned char>(start, start + kHighScoreRecordSize);
}

// ------------------------------------------------------ places and insertion

TEST(HighScorePlaces, FreshTableAndFindPlace)
{
    // A fresh table holds the 19-character kNobodyName with score 0 at every place, and its order
    // is the identity.
    const HighScoreTable fresh;
    for (int p = 0; p < kHighScoreEntries; ++p) {
        EXPECT_EQ(kNobodyName, fresh.NameAt(p));
        EXPECT_EQ(19u, fresh.NameAt(p).size());
        EXPECT_EQ(0, fresh.ScoreAt(p));
        EXPECT_EQ(p, fresh.order[p]);
    }

    // Places 2 and 3 tie at 700, which tests how FindPlace handles an equal score.
    const HighScoreTable table = TableOf({900, 800, 700, 700, 500, 400, 300, 200, 100, 50});
    struct Case {
        const HighScoreTable& table;
        int score, place;
    } cases[] = {
        {fresh, 1, 0},   {fresh, 0, -1},  {fresh, -5, -1},                   // 0 or less never enters a fresh table
        {table, 901, 0}, {table, 900, 1},                                    // an equal score lands below
        {table, 700, 4}, {table, 701, 2}, {table, 51, 9},  {table, 50, -1},  // equal to the tenth: no place
        {table, 10, -1},
    };
    // FindPlace gives the first place whose score is strictly below the given one, or -1. For
    // example, 700 passes 900, 800, 700 and 700 and stops at place 4 (500). On the fresh table 0
    // beats nothing, so it gets -1.
    for (const Case& c : cases) EXPECT_EQ(c.place, c.table.FindPlace(c.score)) << c.score;
}

TEST(HighScorePlaces, InsertPushesDownAndReusesTheLastSlot)
{
    HighScoreTable table;
    ASSERT_TRUE(table.Insert("Ann", 1));
    EXPECT_EQ("Ann", table.NameAt(0));
    EXPECT_EQ(1, table.ScoreAt(0));
    // Insertion shifts the places down through order rather than moving names, so the slot that
    // was place 9 becomes place 0.
    EXPECT_EQ(9, table.order[0]) << "the slot of the last place is reused";
    for (int p = 1; p < kHighScoreEntries; ++p) EXPECT_EQ(kNobodyName, table.NameAt(p));

    struct Step {
        const char* name;
        int score;
        bool entered;
    } steps[] = {
        {"Bob", 1, true},  // equal to Ann: below her
        {"Cy", 5, true},
        {"Dee", 0, false},
        {"Eve", 3, true},
    };
    // Dee's 0 only ties the nobody entries, so FindPlace gives no place and Insert returns false.
    for (const Step& s : steps) EXPECT_EQ(s.entered, table.Insert(s.name, s.score)) << s.name;
    const std::vector<std::string> names = Names(table);
    // Cy's 5 goes to the top, and Eve's 3 goes between Cy and the tied Ann and Bob. Place 4 is
    // still nobody.
    EXPECT_EQ((std::vector<std::string>{"Cy", "Eve", "Ann", "Bob", kNobodyName}),
              std::vector<std::string>(names.begin(), names.begin() + 5));
    EXPECT_EQ((std::vector<int>{5, 3, 1, 1, 0, 0, 0, 0, 0, 0}), Scores(table));

    // The order stays a permutation of the slots.
    std::vector<bool> seen(kHighScoreEntries);
    // at() throws for a slot outside 0..9, so a corrupt order fails here rather than writing out
    // of bounds.
    for (int slot : table.order) seen.at(slot) = true;
    EXPECT_EQ(std::vector<bool>(kHighScoreEntries, true), seen);
}

TEST(HighScorePlaces, NamesAreCutToTwentyAndNeverReadPastThem)
{
    HighScoreTable table;
    // A name longer than kHighScoreNameLength is cut to its first 20 characters.
    ASSERT_TRUE(table.Insert("ABCDEFGHIJKLMNOPQRSTUVWXY", 7));  // 25 characters
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", table.NameAt(0));
    // A full name is followed in memory by the next slot, with no zero between.
    std::memset(table.names[0], 'a', kHighScoreNameLength);
    std::memset(table.names[1], 'z', kHighScoreNameLength);
    // After that insertion place 1 is slot 0, so NameAt(1) reads names[0]. It must stop after 20
    // bytes and not run into the 'z's of names[1].
    EXPECT_EQ(std::string(kHighScoreNameLength, 'a'), table.NameAt(1));
}

// ---------------------------------------------------------- the file's bytes

TEST(HighScoreFile, RecordBytes)
{
    // These are the encoded bytes of kNobodyName as a record's first 20 bytes.
    const unsigned char nobody[] = {0x70, 0x7d, 0x7d, 0x7d, 0x70, 0xbe, 0xbf, 0xb2, 0xbf, 0xb4,
                                    0xc9, 0x70, 0x7d, 0x7d, 0x7d, 0x70, 0x70, 0x70, 0x70, 0x50};
    struct Case {
        std::string name;
        int score;
        std::vector<unsigned char> nameBytes;  // empty: not checked
        std::vector<unsigned char> scoreBytes;
    } cases[] = {
        {kNobodyName, 0, {nobody, nobody + 20}, {0x00, 0x00, 0x30, 0x39}},
        {"A", 1, Bytes(std::string("\x91") + std::string(19, '\x50')), {0x00, 0x00, 0x30, 0x3a}},
        // 25 characters: the first 20, each + 80, and no stored zero (80).
        {"abcdefghijklmnopqrstuvwxy",
         70000,
         Bytes("\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9\xba"
               "\xbb\xbc\xbd\xbe\xbf\xc0\xc1\xc2\xc3\xc4"),
         {0x00, 0x01, 0x41, 0xa9}},
        // Codes of 128 and above are stored as a space.
        {"\xe9t\xb0", 2, Bytes(std::string("\x70\xc4\x70") + std::string(17, '\x50')), {0x00, 0x00, 0x30, 0x3b}},
        {"x", 2147483647 - 12345, {}, {0x7f, 0xff, 0xff, 0xff}},
        {"x", -12346, {}, {0xff, 0xff, 0xff, 0xff}},
    };
    for (const Case& c : cases) {
        // The tenth place holds INT_MIN, so every score below gets a place, even -12346. A score
        // of 0 only beats that tenth entry and lands at place 9.
        HighScoreTable table = TableOf({0, 0, 0, 0, 0, 0, 0, 0, 0, -2147483647 - 1});
        // The place is taken before Insert, since Insert puts the entry at exactly that place and
        // Record must read it there.
        const int place = table.FindPlace(c.score);
        ASSERT_TRUE(table.Insert(c.name, c.score)) << c.name;
        const std::vector<unsigned char> record = Record(table.Encode(), place);
        if (!c.nameBytes.empty()) {
            EXPECT_EQ(c.nameBytes, std::vector<unsigned char>(record.begin(), record.begin() + 20)) << c.name;
        }
        // The score bytes are big-endian and hold the score plus 12345. For example, 0 gives
        // 0x00003039, INT_MAX - 12345 gives 0x7fffffff and -12346 gives 0xffffffff.
        EXPECT_EQ(c.scoreBytes, std::vector<unsigned char>(record.begin() + 20, record.end())) << c.score;
    }
}

TEST(HighScoreFile, WrittenInPlaceOrder)
{
    const std::string dir = testenv::TempDir("hsc_order");
    const std::string path = dir + "/" + kHighScoreFile;
    HighScoreTable table;
    ASSERT_TRUE(table.Insert("Ann", 1));
    ASSERT_TRUE(table.Write(path.c_str()));
    const std::string file = testenv::ReadFile(path);
    ASSERT_EQ(static_cast<size_t>(kHighScoreFileSize), file.size());
    // Ann is in slot 9, yet her record comes first, so records are written in place order, not
    // slot order.
    EXPECT_EQ(std::string("\x91\xbe\xbe\x50", 4), file.substr(0, 4)) << "the new entry first";
    EXPECT_EQ(std::string("\x00\x00\x30\x3a", 4), file.substr(20, 4));
    // Offset 24 starts place 1's record, which is still the nobody entry.
    EXPECT_EQ(std::string("\x70\x7d\x7d\x7d", 4), file.substr(24, 4)) << "then nobody";
    // Write may use a second file on the way, but only the table file may remain.
    EXPECT_EQ(std::vector<std::string>{kHighScoreFile}, FilesIn(dir)) << "no other file left beside it";
}

TEST(HighScoreFile, ShortFilesCountMissingBytesAsMinusOne)
{
    // A missing name byte reads as (-1 - 80) mod 256; four missing score
    // bytes as -1 * (2^24 + 2^16 + 256 + 1) - 12345.
    const char kMissingName = static_cast<char>(175);
    const int kMissingScore = -16843009 - 12345;
    const std::string dir = testenv::TempDir("hsc_short");
    const std::string path = dir + "/" + kHighScoreFile;
    struct Case {
        size_t size;
        int fullRecords;      // records read whole: name "\x01" x 20
        int lastScore;        // the score of the record cut short, if any
        int nameBytesOfLast;  // name bytes present in it
    } cases[] = {
        {0, 0, kMissingScore, 0},
        {10, 0, kMissingScore, 10},
        {22, 0, 0x5151 * 65536 - 256 - 1 - 12345, 20},  // b0, b1 present
        {24, 1, kMissingScore, 0},
        {239, 9, 0x515151 * 256 - 1 - 12345, 20},
        {240, 10, 0, 0},
        {300, 10, 0, 0},
    };
    // Each 0x51 name byte, less 80, reads as 0x01. Four 0x51 score bytes read as 0x51515151 less
    // 12345.
    const int wholeScore = 0x51515151 - 12345;
    for (const Case& c : cases) {
        // A 240-byte file is ten whole 24-byte records. 300 shows that extra bytes are ignored,
        // and 22 and 239 cut a record inside its score.
        testenv::WriteFile(path, std::string(c.size, '\x51'));
        HighScoreTable table;
        // Read succeeds for any file that opens, even an empty one, and counts every missing byte
        // as -1.
        ASSERT_TRUE(table.Read(path.c_str()));
        for (int p = 0; p < kHighScoreEntries; ++p) {
            // Read resets the order to the identity, so place p is slot p.
            EXPECT_EQ(p, table.order[p]);
            // A name is compared over its full length because it need not end in a zero.
            const std::string name(table.names[p], kHighScoreNameLength);
            if (p < c.fullRecords) {
                EXPECT_EQ(std::string(20, '\x01'), name) << c.size << " place " << p;
                EXPECT_EQ(wholeScore, table.scores[p]) << c.size << " place " << p;
            } else if (p == c.fullRecords) {
                EXPECT_EQ(std::string(c.nameBytesOfLast, '\x01') + std::string(20 - c.nameBytesOfLast, kMissingName),
                          name)
                    << c.size;
                EXPECT_EQ(c.lastScore, table.scores[p]) << c.size;
            } else {
                EXPECT_EQ(std::string(20, kMissingName), name) << c.size << " place " << p;
                EXPECT_EQ(kMissingScore, table.scores[p]) << c.size << " place " << p;
            }
        }
    }
}

TEST(HighScoreFile, MissingOrUnreadableFileLeavesTheTable)
{
    const std::string dir = testenv::TempDir("hsc_missing");
    HighScoreTable table;
    ASSERT_TRUE(table.Insert("Ann", 10));
    // The whole encoding is kept, so any change a failed Read makes to names, scores or order
    // shows up.
    const HighScoreBytes before = table.Encode();
    // A directory with a table file's name exists but cannot be read as a file.
    fs::create_directory(dir + "/folder.hsc");
    for (const std::string& path : {dir + "/none.hsc", dir + "/folder.hsc"}) {
        EXPECT_FALSE(table.Read(path.c_str())) << path;
        EXPECT_EQ(before, table.Encode()) << path;
    }
}

TEST(HighScoreFile, WriteThenReadGivesTheSameTable)
{
    const std::string dir = testenv::TempDir("hsc_round");
    const std::string path = dir + "/" + kHighScoreFile;
    // The fixed seed makes every run produce the same tables.
    std::mt19937 random(14);
    for (int round = 0; round < 50; ++round) {
        HighScoreTable table;
        for (int i = 0; i < 12; ++i) {
            // Names are 0 to 25 characters of codes 1..127. That avoids the space stored for codes
            // of 128 and above, which would not read back as written.
            std::string name(random() % 26, ' ');
            for (char& ch : name) ch = static_cast<char>(1 + random() % 127);
            // Round 0 keeps scores small and positive. The other rounds use the whole int range,
            // negatives included. Twelve inserts into ten places means some are refused.
            const int score = round == 0 ? static_cast<int>(random() % 100000)
                                         : static_cast<int>(static_cast<std::uint32_t>(random()));
            table.Insert(name, score);
        }
        ASSERT_TRUE(table.Write(path.c_str()));
        HighScoreTable back;
        // The table read into already holds an entry, which shows that Read replaces the whole
        // table.
        back.Insert("someone else", 5);
        ASSERT_TRUE(back.Read(path.c_str()));
        EXPECT_EQ(Names(table), Names(back)) << "round " << round;
        EXPECT_EQ(Scores(table), Scores(back)) << "round " << round;
        EXPECT_EQ(table.Encode(), back.Encode());
    }
}

// Holds the size of any file this process writes to `bytes`, as a full disk
// would, and puts the limit back afterwards.
class FileSizeLimit {
public:
    // Lowers only the soft RLIMIT_FSIZE. SIGXFSZ is ignored, so a write past the limit fails with
    // an error instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Restores the old limit first, then the old handler. The limit must come back before any
        // later test writes a large file.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

// Each case makes the write fail in a different way, and every time the old file's bytes must
// survive and no other file may remain.
TEST(HighScoreFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string dir = testenv::TempDir("hsc_fail");
    const std::string path = dir + "/" + kHighScoreFile;
    HighScoreTable old;
    // This is the old file whose bytes every failed write must leave untouched.
    ASSERT_TRUE(old.Insert("Old", 42));
    ASSERT_TRUE(old.Write(path.c_str()));
    const std::string oldBytes = testenv::ReadFile(path);
    HighScoreTable table;
    ASSERT_TRUE(table.Insert("New", 43));

    struct Case {
        const char* what;
        std::string path;
        rlim_t sizeLimit;  // 0: none
    } cases[] = {
        {"disk full halfway", path, 100},
        {"disk full at once", path, 1},
        {"no such folder", dir + "/none/" + kHighScoreFile, 0},
        {"a folder in the way", dir, 0},
    };
    for (const Case& c : cases) {
        bool written;
        if (c.sizeLimit != 0) {
            // The limit lasts only for this write; it is lifted before the file is read back.
            const FileSizeLimit full(c.sizeLimit);
            written = table.Write(c.path.c_str());
        } else {
            written = table.Write(c.path.c_str());
        }
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(oldBytes, testenv::ReadFile(path)) << c.what;
        // In "a folder in the way" the target is the directory itself, so it is the only case with
        // no table file to replace.
        EXPECT_EQ(std::vector<std::string>{kHighScoreFile}, FilesIn(dir)) << c.what << ": the new file is removed";
    }
    // And with room on the disk the new table replaces the old one whole.
    ASSERT_TRUE(table.Write(path.c_str()));
    HighScoreTable back;
    ASSERT_TRUE(back.Read(path.c_str()));
    EXPECT_EQ("New", back.NameAt(0));
    EXPECT_EQ(43, back.ScoreAt(0));
}

TEST(HighScoreFile, ANewFileKeepsTheOldOnesPermissions)
{
    const std::string dir = testenv::TempDir("hsc_mode");
    const std::string path = dir + "/" + kHighScoreFile;
    HighScoreTable table;
    ASSERT_TRUE(table.Write(path.c_str()));
    // The file's mode is changed to one a fresh file would likely not get, so keeping it shows the
    // replacement copied it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(table.Write(path.c_str()));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, fs::status(path).permissions());
}

// ----------------------------------------------------------------- dialog

class HighScoreDialogTest : public testenv::ModalParentTest {
protected:
    // A table of ten entries "P0".."P9" scoring 900, 800, ... 0.
    static HighScoreTable Ranked() { return TableOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 0}); }
};

// Places 0..9 open entry mode at that row. Places 10, 11 and -1 fall outside the table and give
// display mode.
TEST_F(HighScoreDialogTest, RowsAroundTheNewEntryAndTheLayout)
{
    const HighScoreTable table = Ranked();
    struct Case {
        int place;     // as given
        int entryRow;  // -1: display mode
    } cases[] = {{0, 0}, {4, 4}, {9, 9}, {10, -1}, {11, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        HighScoreDialog d(table, c.place, 555);
        EXPECT_EQ(c.entryRow >= 0, d.IsEntryMode());
        EXPECT_STREQ("HighScores", d.GetFrame().GetText());
        // These are the client area's left edge and top, inside the border and below the title.
        const int left = d.GetBorderLeft(), top = d.GetBorderTop() + d.GetTitleHeight();
        EXPECT_EQ(260, d.GetW() - left - d.GetBorderRight());
        EXPECT_EQ(220, d.GetH() - top - d.GetBorderBottom());
        EXPECT_EQ((SCREEN_W - d.GetW()) / 2, d.GetX());
        EXPECT_EQ((SCREEN_H - d.GetH()) / 2, d.GetY());
        for (int row = 0; row < kHighScoreEntries; ++row) {
            SCOPED_TRACE(row);
            // Rows start 8 pixels below the client top and are 18 pixels apart.
            const int y = top + 8 + 18 * row;
            const Label& label = d.placeLabels[row];
            EditBox& name = d.nameBoxes[row];
            EditBox& score = d.scoreBoxes[row];
            EXPECT_EQ((std::vector<int>{left + 6, y, 20, 16}),
                      (std::vector<int>{label.GetX(), label.GetY(), label.GetW(), label.GetH()}));
            EXPECT_EQ((std::vector<int>{left + 28, y, 170, 16}),
                      (std::vector<int>{name.GetX(), name.GetY(), name.GetW(), name.GetH()}));
            EXPECT_EQ((std::vector<int>{left + 200, y, 50, 16}),
                      (std::vector<int>{score.GetX(), score.GetY(), score.GetW(), score.GetH()}));
            EXPECT_EQ(kHighScoreNameLength, name.GetMaxLength());
            // A score box is never editable, not even in the entry row.
            EXPECT_TRUE(score.IsDisabled());
            if (row == c.entryRow) {
                EXPECT_STREQ("", name.GetText());
                // Only the entry row's name box is enabled, and it starts empty with the new score
                // beside it.
                EXPECT_FALSE(name.IsDisabled());
                EXPECT_STREQ("555", score.GetText());
                continue;
            }
            // Rows below the new entry show the entry one place up.
            const int p = c.entryRow >= 0 && row > c.entryRow ? row - 1 : row;
            EXPECT_EQ(table.NameAt(p), name.GetText());
            EXPECT_EQ(std::to_string(table.ScoreAt(p)), score.GetText());
            EXPECT_TRUE(name.IsDisabled());
        }
        EXPECT_STREQ(" 1.", d.placeLabels[0].GetText());
        EXPECT_STREQ("10.", d.placeLabels[9].GetText());
        EXPECT_EQ((std::vector<int>{left + 90, top + 192, 80, 24}),
                  (std::vector<int>{d.okButton.GetX(), d.okButton.GetY(), d.okButton.GetW(), d.okButton.GetH()}));
        EXPECT_STREQ("&OK", d.okButton.GetText());
        // Key 15 is the character Ctrl+O sends, as the typing test's cases use.
        EXPECT_EQ(15, d.okButton.GetKey());
        EXPECT_TRUE(d.okButton.IsExit());
        EXPECT_FALSE(d.okButton.IsDisabled());
        EXPECT_EQ("", d.GetName());
    }
}

TEST_F(HighScoreDialogTest, FullNamesAreShownWhole)
{
    HighScoreTable table = Ranked();
    // In Ranked place 0 is slot 0. Its full name is followed directly by slot 1's 'z's.
    std::memset(table.names[0], 'a', kHighScoreNameLength);  // no zero after it
    std::memset(table.names[1], 'z', kHighScoreNameLength);
    HighScoreDialog d(table, HighScoreDialog::kDisplayOnly, 0);
    EXPECT_EQ(std::string(kHighScoreNameLength, 'a'), d.nameBoxes[0].GetText());
}

TEST_F(HighScoreDialogTest, ANameTypedAtOnceGoesIntoTheTable)
{
    testenv::DialogRun run(parent);
    struct Case {
        std::string typed;
        int confirmScan, confirmAscii;  // Enter in the name box, or Ctrl+O
        std::string want;
    } cases[] = {
        {"Ann", KEY_ENTER, 13, "Ann"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", KEY_O, 15, "ABCDEFGHIJKLMNOPQRST"},  // 25 typed, 20 kept
        {"", KEY_ENTER, 13, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HighScoreTable table = Ranked();
        // 650 falls between 700 and 600, so the new entry takes place 3.
        const int place = table.FindPlace(650);
        ASSERT_EQ(3, place);
        HighScoreDialog d(table, place, 650);
        d.SetParentDialog(&parent);
        probe.idles = 0;
        // The probe calls this on each idle pass of the dialog's loop. The keys go in on the first
        // pass, and the dialog is closed after 500 passes in case the keys never end the run.
        probe.onIdle = [&](int idles) {
            if (idles == 1) {
                for (char ch : c.typed) testenv::Key(KEY_A, ch);
                testenv::Key(c.confirmScan, c.confirmAscii);
            } else if (idles > 500) {
                d.Close();
            }
        };
        // ShowTable runs the dialog's own modal loop until the confirm key or Close ends it.
        d.ShowTable();
        EXPECT_LT(probe.idles, 500) << "the run did not end by itself";
        EXPECT_EQ(c.want, d.GetName());
        // The dialog only collects the name; the test puts it into the table itself at the same
        // score.
        ASSERT_TRUE(table.Insert(d.GetName(), 650));
        EXPECT_EQ(c.want, table.NameAt(3));
        // P3 is pushed down to place 4.
        EXPECT_EQ("P3", table.NameAt(4));
        // Any keys left unread are cleared, so they cannot reach the next case.
        clear_keybuf();
    }
}

}  // namespace

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The ten best results with the players' names, and their file.

constexpr int kHighScoreEntries = 10;
constexpr int kHighScoreNameLength = 20;  // a full name has no terminating zero

// The file in the working directory: ten records of a 20-byte name and a
// 4-byte score, in place order.
constexpr const char* kHighScoreFile = "zembra.hsc";
constexpr int kHighScoreRecordSize = kHighScoreNameLength + 4;
constexpr int kHighScoreFileSize = kHighScoreEntries * kHighScoreRecordSize;  // 240

using HighScoreBytes = std::array<unsigned char, kHighScoreFileSize>;

// The name every entry of a fresh table holds (19 characters).
constexpr const char* kNobodyName = " --- nobody ---    ";

class HighScoreTable {
public:
    HighScoreTable();
    virtual ~HighScoreTable();

    // The place 0..9 (0 is the best) a score would take, below every entry
    // with an equal score; -1 when it beats none.
    int FindPlace(int score) const;
    // Enters the score at its place with the name's first 20 characters,
    // dropping the last entry; false (nothing changed) when it has no place.
    bool Insert(std::string_view name, int score);

    // Reads the file into the table; false (table unchanged) when it cannot
    // be opened or read. A short file fills the rest as though every missing byte
    // were -1; a damaged one is not detected.
    bool Read(const char* path);
    // Writes a new file beside the old one and renames it over it, so that
    // the file is always the whole old table or the whole new one; false
    // when that fails, and then the old file is as it was.
    bool Write(const char* path) const;

    // The file's bytes for this table, and the table from `count` of them.
    HighScoreBytes Encode() const;
    void Decode(const unsigned char* bytes, std::size_t count);

    // The name at a place, at most 20 characters, ending at its first zero.
    std::string NameAt(int place) const;
    int ScoreAt(int place) const;

    // names[s] and scores[s] are the entry in slot s; order[p] is the slot
    // that holds place p.
    char names[kHighScoreEntries][kHighScoreNameLength];
    int scores[kHighScoreEntries];
    int order[kHighScoreEntries];
};

// The high-score file as the game reads it before every check, then a new
// entry inserted and the table written and read back.

#include "game/high_scores.h"
#include "support/fuzz_env.h"

#include <algorithm>
#include <cstring>

namespace {

void RequireOrderIsAPermutation(const HighScoreTable& table)
{
    int seen[kHighScoreEntries] = {};
    for (int slot : table.order) {
        fuzzenv::Require(slot >= 0 && slot < kHighScoreEntries, "order holds slots");
        fuzzenv::Require(++seen[slot] == 1, "order holds every slot once");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = fuzzenv::FreshScratch();
    const std::string path = folder + "/" + kHighScoreFile;
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    HighScoreTable table;
    fuzzenv::Require(table.Read(path.c_str()), "a file reads");
    RequireOrderIsAPermutation(table);
    for (int p = 0; p < kHighScoreEntries; ++p) {
        fuzzenv::Require(table.NameAt(p).size() <= static_cast<std::size_t>(kHighScoreNameLength),
                         "a name has at most 20 characters");
    }
    // A whole file whose names hold no codes of 128 or above encodes back to itself.
    const HighScoreBytes bytes = table.Encode();
    if (size >= static_cast<std::size_t>(kHighScoreFileSize)) {
        bool narrow = true;
        for (const auto& name : table.names) {
            narrow = narrow && std::none_of(name, name + kHighScoreNameLength,
                                            [](char c) { return static_cast<unsigned char>(c) >= 128; });
        }
        if (narrow) {
            fuzzenv::Require(std::memcmp(bytes.data(), data, bytes.size()) == 0, "a narrow table encodes as read");
        }
    }

    // A name and score from the input's first bytes.
    int score = 0;
    std::memcpy(&score, data, std::min(size, sizeof score));
    const std::string name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 25));
    const int place = table.FindPlace(score);
    fuzzenv::Require(table.Insert(name, score) == (place >= 0), "a score with a place is entered");
    RequireOrderIsAPermutation(table);
    if (place >= 0) {
        fuzzenv::Require(table.ScoreAt(place) == score, "the score lands at its place");
        fuzzenv::Require(table.NameAt(place) == name.substr(0, std::min(name.find('\0'), std::size_t{20})),
                         "the name's first 20 characters are kept");
    }
    // Writing flushes the file to the disk, which takes far longer than the
    // rest: inputs that start with a zero byte go through the file, the
    // others through the same bytes in memory.
    if (size == 0 || data[0] != 0) {
        HighScoreTable back;
        const HighScoreBytes written = table.Encode();
        back.Decode(written.data(), written.size());
        fuzzenv::Require(back.Encode() == written, "encoding and decoding keep the table");
        return 0;
    }
    fuzzenv::Require(table.Write(path.c_str()), "a table writes");
    HighScoreTable back;
    fuzzenv::Require(back.Read(path.c_str()), "a written table reads");
    fuzzenv::Require(fuzzenv::ReadFile(path).size() == static_cast<std::size_t>(kHighScoreFileSize),
                     "the file has 240 bytes");
    fuzzenv::Require(back.Encode() == table.Encode(), "writing and reading keep the table");
    for (int p = 0; p < kHighScoreEntries; ++p) {
        fuzzenv::Require(back.ScoreAt(p) == table.ScoreAt(p), "writing and reading keep the scores");
    }
    return 0;
}

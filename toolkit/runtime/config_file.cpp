#include "toolkit/runtime/config_file.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/runtime/text.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Allegro's reading and writing settle a file within two rounds, the
// blank lines within one more; a round that changes nothing ends it.
constexpr int kMaxRounds = 4;

// A global key, set and removed again: the configuration is marked changed
// with its contents as they were, so that flushing writes them.
const char* const kMarkKey = "zembra-config-mark";

bool Exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

std::string ReadText(const char* path)
{
    std::vector<unsigned char> bytes;
    if (!ReadSmallFile(path, kMaxConfigFileBytes, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const char* path, const std::string& text)
{
    const FilePtr file(std::fopen(path, "wb"));
    if (file) std::fwrite(text.data(), 1, text.size(), file.get());
}

// The file as Allegro's writer writes what its reader read of it.
void RewriteAsAllegro(const char* path)
{
    set_config_file(path);
    set_config_string(nullptr, AsciiText(kMarkKey), AsciiText("1"));
    set_config_string(nullptr, AsciiText(kMarkKey), nullptr);
    flush_config_file();
}

// In Allegro's written form a section is a line "[...]" and nothing else.
bool IsSection(const std::string& line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// A blank line before every section that does not follow one.
std::string SeparateSections(const std::string& text)
{
    std::string out;
    std::string previous = "\n";  // the start of the file needs no blank line
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (IsSection(line) && !previous.empty()) out += '\n';
        out += line;
        if (end < text.size()) out += '\n';
        previous = line;
        at = end + 1;
    }
    return out;
}

}  // namespace

void UseConfigFile(const char* path)
{
    if (!path) return;
    if (!Exists(path)) {
        set_config_file(path);
        return;
    }
    if (!IsRegularFileUpTo(path, kMaxConfigFileBytes)) {
        set_config_data("", 0);
        return;
    }
    for (int round = 0; round < kMaxRounds; ++round) {
        const std::string before = ReadText(path);
        RewriteAsAllegro(path);
        const std::string written = ReadText(path);
        const std::string separated = SeparateSections(written);
        if (separated != written) WriteText(path, separated);
        if (separated == before) break;
    }
    set_config_file(path);
}

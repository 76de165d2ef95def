/*
 * Opens the log named by the environment variable, or by a given path, for appending. Write adds a
 * line and a newline and flushes at once, and does nothing when no file is open.
 */
#include "game/event_log.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string PathFromEnvironment()
{
    const char* path = std::getenv(GameEventLog::kVariable);
    return path ? path : "";
}

}  // namespace

GameEventLog::GameEventLog() : GameEventLog(PathFromEnvironment()) {}

GameEventLog::GameEventLog(const std::string& path)
{
    // An empty path and a failed fopen both leave file null.
    if (!path.empty()) file = FilePtr(std::fopen(path.c_str(), "a"));
}

void GameEventLog::Write(const std::string& line)
{
    if (!file) return;
    std::fputs(line.c_str(), file.get());
    std::fputc('\n', file.get());
    std::fflush(file.get());
}

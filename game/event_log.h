#pragma once

#include "toolkit/runtime/ownership.h"

#include <string>

// A record of the game's events for whoever watches a game from outside
// (the end-to-end tests, a player curious about a run): one line per event
// appended to the file named by the environment variable ZEMBRA_EVENT_LOG.
// Without the variable nothing is written; a file that cannot be opened is
// no error either, the game only goes unrecorded.
//
// A line is the event's name followed by name=value fields, for example
//   start speed=8 growth=3
//   crash score=120 lives=2 level=1
//   high_score place=0 score=240 name=Ann saved=1
class GameEventLog {
public:
    static constexpr const char* kVariable = "ZEMBRA_EVENT_LOG";

    // The file the environment names, if any.
    GameEventLog();
    // A file of the caller's choice; an empty path records nothing.
    explicit GameEventLog(const std::string& path);

    // Appends one line and puts it on disk at once, so that a watcher sees
    // it while the game goes on.
    void Write(const std::string& line);
    bool IsOpen() const { return file != nullptr; }

private:
    FilePtr file;
};

#pragma once

#include "toolkit/core/dialog.h"
#include "toolkit/core/widget.h"

#include <sys/resource.h>

#include <chrono>

// For the measuring programs that run a dialog for a while and report the
// processor time it took.

// Closes its dialog on the first GUI clock tick after the run time is up,
// counted from its construction.
class Stopwatch : public Widget {
public:
    explicit Stopwatch(std::chrono::milliseconds runTime) : end(std::chrono::steady_clock::now() + runTime) {}
    void MsgTick() override
    {
        if (std::chrono::steady_clock::now() >= end && GetParent()) GetParent()->Close();
    }

private:
    std::chrono::steady_clock::time_point end;
};

// User and system processor seconds of the process (RUSAGE_SELF) or of the
// calling thread (RUSAGE_THREAD).
inline double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

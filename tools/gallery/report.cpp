#include "tools/gallery/report.h"

#include <cstdarg>
#include <cstdio>

void Reporter::Line(const char* format, ...) const
{
    if (!on) return;
    std::va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    // A script reads the lines while the program runs.
    std::fflush(stdout);
}

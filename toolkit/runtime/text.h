#pragma once

#include <allegro.h>

// An ASCII literal converted to Allegro's current text format, for the
// string, configuration and data-file functions. Lives until the end of the
// full expression that made it, so several can be passed to one call.
class AsciiText {
public:
    // uconvert hands back the literal itself when no conversion is needed.
    explicit AsciiText(const char* ascii) : text_(uconvert(ascii, U_ASCII, buffer_, U_CURRENT, sizeof buffer_)) {}
    AsciiText(const AsciiText&) = delete;
    AsciiText& operator=(const AsciiText&) = delete;
    operator const char*() const { return text_; }

private:
    char buffer_[256];
    const char* text_;
};

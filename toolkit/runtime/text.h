#pragma once

#include <allegro.h>

#include <string>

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

// A text of any length converted from ASCII to Allegro's current text
// format; null gives the empty text.
inline std::string AsciiToCurrent(const char* ascii)
{
    if (!ascii) return std::string();
    if (!need_uconvert(ascii, U_ASCII, U_CURRENT)) return std::string(ascii);
    const int size = uconvert_size(ascii, U_ASCII, U_CURRENT);
    std::string converted(static_cast<size_t>(size), '\0');
    do_uconvert(ascii, U_ASCII, &converted[0], U_CURRENT, size);
    converted.resize(static_cast<size_t>(ustrsize(converted.c_str())));
    return converted;
}

// Whether a path's extension (after its last '.') is the ASCII one given,
// in any case.
inline bool HasExtension(const char* path, const char* ascii)
{
    return ustricmp(get_extension(path), AsciiText(ascii)) == 0;
}

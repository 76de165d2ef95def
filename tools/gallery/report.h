#pragma once

// What a person does in the gallery, written to standard output one line
// each when the program was asked to (--report), for scripts that drive it.
class Reporter {
public:
    explicit Reporter(bool on) : on(on) {}

    // One line, printf-style; nothing when reporting is off.
    void Line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    bool on;
};

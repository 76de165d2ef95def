#pragma once

#include <allegro.h>

#include <string>

// Every test program brings Allegro up once, before its first test: the X11
// system driver, keyboard, mouse, timer and a 640x480 window at 16 bits.
namespace testenv {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDepth = 16;

// Sets the windowed 640x480 mode again at the given depth (tests that change
// the mode or the depth put it back with this).
bool SetMode(int depth = kDepth);

// A fresh, empty directory for one test's files, under the test build tree.
std::string TempDir(const std::string& name);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace testenv

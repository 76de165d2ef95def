#pragma once

#include <vector>

// Every file the program reads is named by a user (a configuration, a skin,
// a playlist, a level). Before anything opens one, it must be a regular
// file of a sensible size: a pipe would block the program for good, a
// device never ends, and a file of gigabytes would be read for seconds
// before it could be refused. Paths are taken literally: Allegro's
// file_exists would match '*' and '?' as wildcards, and does so in time
// exponential in their number.

// The size of a regular file (or of one a link leads to), or -1 for a
// missing path, a directory, a device or a pipe.
long RegularFileSize(const char* path);

// A regular file of at most maxBytes.
bool IsRegularFileUpTo(const char* path, long maxBytes);

// Reads a regular file of at most maxBytes into bytes; false otherwise.
bool ReadSmallFile(const char* path, long maxBytes, std::vector<unsigned char>& bytes);

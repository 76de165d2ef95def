#pragma once

// The program's configuration files (the game's "zembra.ini", the toolkit's
// settings) are read and written back with Allegro's configuration calls.
// Allegro's writer puts a key missing from its section after the section's
// last line, and finds that line by the blank line that ends the section:
// in a file written by hand with no blank line between two sections, a key
// of the first lands in the second, is not found there on the next start
// and is written again, and the file grows by a line every start.

// The largest configuration file read; larger ones are left alone.
constexpr long kMaxConfigFileBytes = 1L << 20;

// Makes the file Allegro's current configuration file, as set_config_file
// does, after bringing it into the form Allegro's own writer gives it with
// a blank line before every section, so that every key written back lands
// in its own section and a start leaves the file as the next start finds
// it. A missing file is created by the first flush, as Allegro does. A path
// that is not a regular file (a pipe would block the program), or a file
// over kMaxConfigFileBytes, is neither read nor written: the program runs
// on its defaults and its keys go nowhere.
void UseConfigFile(const char* path);

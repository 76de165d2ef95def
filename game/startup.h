#pragma once

// The whole life of the program: Allegro and the configuration, sound, the
// toolkit in a 640x480 mode, the game window, and the way down again.
// Returns the process status.
int RunZembra(int argc, char** argv);

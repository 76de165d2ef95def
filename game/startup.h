#pragma once

// The whole life of the program: Allegro and the configuration, sound, the
// toolkit in a 640x480 mode, the game window, and the way down again.
// Returns the process status.
int RunZembra(int argc, char** argv);

// The keys of the current configuration file that start-up reads, each
// written back at once (flush_config_file puts them on disk).

constexpr int kMaxSkinPath = 255;

// [MAIN]: skin (at most 255 characters kept), fullscreen (0 a window, else
// full screen; written back as read), refresh.
struct MainSection {
    char skinPath[kMaxSkinPath + 1];
    int gfxDriver;
    int refresh;
};
MainSection ReadMainSection();

// [MUSIC]: disable (written back as 0 or 1) and, only while sound is on,
// sound_volume and midi_volume.
struct SoundSection {
    bool on;
    int soundVolume;
    int midiVolume;
};
SoundSection ReadSoundSection();

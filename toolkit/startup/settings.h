#pragma once

#include <string>

// The toolkit's own configuration record, kept in section "Tessary" of a
// configuration file. Made from a file (which loads it) and saved back to the
// same file when destroyed.
class Settings {
public:
    static constexpr int kMaxSkinLength = 1023;

    explicit Settings(const char* fileName);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    void Load();
    void Save();

    // Puts the process-wide globals in line with the record (FPS, volume,
    // drag and resize modes, smoothing) and requests its refresh rate.
    void Apply() const;

    std::string fileName;
    std::string skin;  // at most kMaxSkinLength characters; longer values are cut
    int width;
    int height;
    int gfxDriver;  // Allegro driver id, 0 = automatic
    int colorDepth;
    int refresh;
    bool hardwareBitmaps;
    bool fullDrag;
    bool fullResize;
    int fps;
    int volume;
    bool smoothing;
};

// The GUI clock period for a frame rate. A rate of 0 or below means nothing
// and takes the default; a rate above 1000 still gives a 1 ms period.
int GuiIntervalForFps(int fps);

// Draws the default skin's pictures and cursors as 24-bit BMP files, named
// after their data-file objects, plus the cursors' hot-spot text "MOUSE_XY".
//
//   skinart <element directory> <cursor directory>

#include "cursors.h"
#include "elements.h"
#include "toolkit/skin/skin_elements.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kArtDepth = 24;
constexpr const char* kHotSpotFile = "MOUSE_XY";

// Always returns false, so callers can write return Fail(...) and, when writing the hot spots,
// good() || Fail(...).
bool Fail(const std::string& message)
{
    std::fprintf(stderr, "skinart: %s\n", message.c_str());
    return false;
}

bool WriteElements(const std::string& directory)
{
    // Elements go in enum order; the first failure stops the run, and files already written stay.
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        const std::string name = kSkinBitmapNames[i];
        const skinart::Canvas picture = skinart::DrawElement(static_cast<SkinBitmap>(i));
        if (!picture.Bitmap()) return Fail("cannot create " + name);
        // The controls cut every element into equal cells.
        const SkinCellGrid& grid = kSkinBitmapGrids[i];
        // Example: 64 pixels wide in 4 columns passes, while 66 fails because 66 % 4 = 2.
        if (picture.Width() % grid.columns != 0 || picture.Height() % grid.rows != 0) {
            return Fail(name + " does not divide into its cells");
        }
        const std::string path = directory + "/" + name + ".bmp";
        if (!picture.Save(path)) return Fail("cannot write " + path);
    }
    return true;
}

bool WriteCursors(const std::string& directory)
{
    const auto& cursors = skinart::SkinCursors();
    for (const skinart::Cursor& cursor : cursors) {
        const skinart::Canvas picture = cursor.draw();
        if (!picture.Bitmap()) return Fail(std::string("cannot create ") + cursor.name);
        // The hot spot must lie on a pixel of the cursor's picture.
        if (cursor.hotX >= picture.Width() || cursor.hotY >= picture.Height()) {
            return Fail(std::string(cursor.name) + " has its hot spot outside the picture");
        }
        const std::string path = directory + "/" + cursor.name + ".bmp";
        if (!picture.Save(path)) return Fail("cannot write " + path);
    }
    // One text file holds every cursor's hot spot; it is written only after all cursor pictures
    // are saved.
    const std::string path = directory + "/" + kHotSpotFile;
    std::ofstream text(path, std::ios::binary);
    text << skinart::HotSpotText(cursors);
    // good() after the write reports both a failed open and a failed write.
    return text.good() || Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: skinart <element directory> <cursor directory>\n");
        // Exit code 2 means wrong arguments; 1 means a failure while drawing or writing.
        return 2;
    }
    // Memory bitmaps need no display.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "skinart: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(kArtDepth);
    // && means cursors are written only when every element succeeded.
    const bool ok = WriteElements(argv[1]) && WriteCursors(argv[2]);
    allegro_exit();
    return ok ? 0 : 1;
}

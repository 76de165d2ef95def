#pragma once

// Allegro's picture readers (BMP, PCX, TGA, LBM, chosen by extension)
// allocate the picture their file's header claims before they read a pixel:
// a few bytes can ask for gigabytes. Before a picture file goes to
// load_bitmap its header is read here.

// The largest picture file read, and the largest picture it may claim.
constexpr long kMaxPictureFileBytes = 64L << 20;
constexpr long kMaxPictureSide = 16384;
constexpr long kMaxPicturePixels = 16L << 20;

// A regular file of at most kMaxPictureFileBytes, of an extension Allegro
// reads, whose header claims a picture of 1 to kMaxPictureSide pixels a
// side and at most kMaxPicturePixels pixels; a TGA file also a palette of at
// most 256 colours and, compressed, runs that end within their rows; an LBM
// file chunks within the file and colour maps of at most 256 colours.
bool PictureFileIsSensible(const char* path);

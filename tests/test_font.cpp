// The font library (faces, sizes, plain and anti-aliased output, clipping)
// and the Font slot object over it and Allegro's own fonts.
#include "fontlib/alfont.h"
#include "fontlib/face.h"
#include "support/allegro_env.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The scalable face that most tests load; they assert that it loaded before using it.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The library is up for the whole program, as the toolkit keeps it.
class FontLibraryEnvironment : public ::testing::Environment {
public:
    // An assertion in a global SetUp fails the program's first test, and the font tests below need
    // the library running.
    void SetUp() override { ASSERT_EQ(ALFONT_OK, alfont_init()); }
    void TearDown() override { alfont_exit(); }
};
// Google Test takes the environment over and deletes it at exit.
[[maybe_unused]] auto* const fontEnvironment =
    ::testing::AddGlobalTestEnvironment(new FontLibraryEnvironment);  // NOLINT(cppcoreguidelines-owning-memory)

// Returns an empty pointer if Allegro cannot create the bitmap; the fill is done only when it can.
BitmapPtr MakeBitmap(int depth, int w, int h, int fill)
{
    BitmapPtr bmp(create_bitmap_ex(depth, w, h));
    if (bmp) clear_to_color(bmp.get(), fill);
    return bmp;
}

// The FacePtr owns the face and is empty when loading fails, which is how the tests check for a
// failed load.
FacePtr LoadFace(const std::string& path)
{
    return FacePtr(alfont_load_font(path.c_str()));
}

// The distinct pixel values of the whole bitmap. Plain output should leave only background and
// ink, while blended output leaves in-between values too.
std::set<int> ColorsIn(BITMAP* bmp)
{
    std::set<int> colors;
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) colors.insert(getpixel(bmp, x, y));
    }
    return colors;
}

// A tiny bitmap face: one 8-pixel strike, ascent 6, descent 2, with "A"
// and a default glyph.
std::string WriteBdf(const std::string& dir)
{
    // The face is written as a text file into the test's own directory, and the path is returned
    // for loading.
    const std::string path = dir + "/tiny.bdf";
    testenv::WriteFile(path,
                       "STARTFONT 2.1\n"
                       "FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
                       "SIZE 8 75 75\n"
                       "FONTBOUNDINGBOX 6 8 0 -2\n"
                       "STARTPROPERTIES 5\n"
                       "PIXEL_SIZE 8\n"
                       "FONT_ASCENT 6\n"
                       "FONT_DESCENT 2\n"
                       "CHARSET_REGISTRY \"ISO10646\"\n"
                       "CHARSET_ENCODING \"1\"\n"
                       "ENDPROPERTIES\n"
                       "CHARS 2\n"
                       "STARTCHAR box\nENCODING 0\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n"
                       "F8\n88\n88\n88\n88\nF8\nENDCHAR\n"
                       "STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n"
                       "20\n50\n88\nF8\n88\n88\nENDCHAR\n"
                       "ENDFONT\n");
    return path;
}

// At size 11 the height must be 11 to 15, and at 22 about twice that, within 2. Sizes 0 and -3 are
// refused and leave the height from 22 in place. Extra spacing of 3 goes between the five letters
// of "Hello", adding 3 x 4 = 12 pixels to its length.
TEST(FontLibrary, TrueTypeFaceIsScalableAndMeasures)
{
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    EXPECT_EQ(1, alfont_is_scalable_font(face.get()));
    EXPECT_EQ(0, alfont_is_fixed_font(face.get()));
    EXPECT_GT(alfont_text_height(face.get()), 0) << "usable before any size is set";

    ASSERT_EQ(ALFONT_OK, alfont_set_font_size(face.get(), 11));
    const int small = alfont_text_height(face.get());
    const int shortText = alfont_text_length(face.get(), "Hello");
    ASSERT_EQ(ALFONT_OK, alfont_set_font_size(face.get(), 22));
    const int large = alfont_text_height(face.get());
    EXPECT_GE(small, 11);
    EXPECT_LE(small, 15);
    EXPECT_NEAR(2 * small, large, 2);
    EXPECT_GT(alfont_text_length(face.get(), "Hello"), shortText);

    EXPECT_EQ(ALFONT_ERROR, alfont_set_font_size(face.get(), 0));
    EXPECT_EQ(ALFONT_ERROR, alfont_set_font_size(face.get(), -3));
    EXPECT_EQ(large, alfont_text_height(face.get())) << "a refused size changes nothing";

    // The size is set to 20 for the kerning check. There, "To" must be narrower than "T" plus "o"
    // measured alone.
    ASSERT_EQ(ALFONT_OK, alfont_set_font_size(face.get(), 20));
    EXPECT_LT(alfont_text_length(face.get(), "To"),
              alfont_text_length(face.get(), "T") + alfont_text_length(face.get(), "o"))
        << "the face's kerning pulls the pair together";
    const int word = alfont_text_length(face.get(), "Hello");
    EXPECT_GT(alfont_text_length(face.get(), "Hello, world"), word);
    EXPECT_EQ(0, alfont_text_length(face.get(), ""));
    alfont_set_char_extra_spacing(face.get(), 3);
    EXPECT_EQ(3, alfont_get_char_extra_spacing(face.get()));
    EXPECT_EQ(word + 3 * 4, alfont_text_length(face.get(), "Hello")) << "spacing goes between the five letters";
}

// Five hundred bytes of 'x', an empty file and a path that does not exist must each give an empty
// FacePtr rather than a face.
TEST(FontLibrary, UnreadableFilesLoadNothing)
{
    const std::string dir = testenv::TempDir("font_garbage");
    testenv::WriteFile(dir + "/garbage.ttf", std::string(500, 'x'));
    testenv::WriteFile(dir + "/empty.ttf", "");
    EXPECT_FALSE(LoadFace(dir + "/garbage.ttf"));
    EXPECT_FALSE(LoadFace(dir + "/empty.ttf"));
    EXPECT_FALSE(LoadFace(dir + "/missing.ttf"));
}

// Each output call gets one null argument (bitmap, face or text) and must return without drawing.
// Each query returns 0 or ALFONT_ERROR instead.
TEST(FontLibrary, NullArgumentsAreHarmless)
{
    FacePtr face = LoadFace(kDejaVu);
    BitmapPtr bmp = MakeBitmap(16, 10, 10, 0);
    alfont_textout_aa_ex(nullptr, face.get(), "x", 0, 0, 0, 0);
    alfont_textout_ex(bmp.get(), nullptr, "x", 0, 0, 0, 0);
    alfont_textout_centre_ex(bmp.get(), face.get(), nullptr, 0, 0, 0, 0);
    EXPECT_EQ(0, alfont_text_length(nullptr, "x"));
    EXPECT_EQ(0, alfont_text_length(face.get(), nullptr));
    EXPECT_EQ(0, alfont_text_height(nullptr));
    EXPECT_EQ(ALFONT_ERROR, alfont_set_font_size(nullptr, 10));
    EXPECT_FALSE(alfont_load_font(nullptr));
}

// A face loaded before alfont_exit can still be measured after it, while new loads fail.
TEST(FontLibrary, FacesOutliveTheLibrary)
{
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    alfont_exit();
    EXPECT_FALSE(LoadFace(kDejaVu)) << "nothing loads while the library is down";
    EXPECT_GT(alfont_text_length(face.get(), "still here"), 0);
    face.reset();
    // Restarts the library so later tests and the environment's TearDown find it running again.
    ASSERT_EQ(ALFONT_OK, alfont_init());
}

// Plain output writes only the colour; anti-aliased output blends, leaving
// colours between the text's and the background's.
class FontOutput : public ::testing::TestWithParam<int> {};

// The same face and text are drawn plain and blended at each colour depth. Plain output must leave
// exactly black and white. Blended output must contain white and at least four values, so at least
// two colours between them.
TEST_P(FontOutput, PlainWritesOnlyTheColourAndBlendedMixes)
{
    const int depth = GetParam();
    // At 8 bits makecol_depth looks colours up in the selected palette, so the default palette is
    // selected first and unselected at the end.
    if (depth == 8) select_palette(default_palette);
    const int black = makecol_depth(depth, 0, 0, 0);
    const int white = makecol_depth(depth, 255, 255, 255);
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    alfont_set_font_size(face.get(), 14);

    BitmapPtr plain = MakeBitmap(depth, 90, 30, black);
    BitmapPtr blended = MakeBitmap(depth, 90, 30, black);
    // A background of -1 draws no background box, so any colour other than black comes from the
    // glyphs.
    alfont_textout_ex(plain.get(), face.get(), "Wog&", 4, 4, white, -1);
    alfont_textout_aa_ex(blended.get(), face.get(), "Wog&", 4, 4, white, -1);

    EXPECT_EQ((std::set<int>{black, white}), ColorsIn(plain.get()));
    const std::set<int> mixed = ColorsIn(blended.get());
    EXPECT_TRUE(mixed.count(white));
    EXPECT_GE(mixed.size(), 4u) << "in-between colours along the edges";
    if (depth == 8) unselect_palette();
}

// Covers each colour depth Allegro supports, from the paletted 8-bit mode to 32-bit.
INSTANTIATE_TEST_SUITE_P(Depths, FontOutput, ::testing::Values(8, 15, 16, 24, 32));

// The screen is no memory bitmap: its rows are reached through Allegro.
TEST(FontLibrary, DrawsOnTheScreenInsideItsClip)
{
    // Text drawn from x = 10 with the clip ending at column 29 must leave both the black
    // background box and white ink within 10..29 on row 20, and nothing from 30 to 79.
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    alfont_set_font_size(face.get(), 16);
    const int grey = makecol(100, 100, 100);
    const int white = makecol(255, 255, 255);
    clear_to_color(screen, grey);
    set_clip_rect(screen, 0, 0, 29, SCREEN_H - 1);
    alfont_textout_aa_ex(screen, face.get(), "MMMM", 10, 10, white, makecol(0, 0, 0));
    set_clip_rect(screen, 0, 0, SCREEN_W - 1, SCREEN_H - 1);
    std::set<int> colors;
    for (int x = 10; x < 30; ++x) colors.insert(getpixel(screen, x, 20));
    EXPECT_TRUE(colors.count(makecol(0, 0, 0))) << "the background";
    EXPECT_TRUE(colors.count(white)) << "the text";
    for (int x = 30; x < 80; ++x) ASSERT_EQ(grey, getpixel(screen, x, 20)) << x;
}

// For each alignment, the background box must cover exactly the measured length by the text height
// from the drawn left edge. For example, right alignment at 50 starts at 50 - length. Every pixel
// inside is red or ink, and every pixel outside stays black.
TEST(FontLibrary, BackgroundFillsTheTextBoxForEachAlignment)
{
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    alfont_set_font_size(face.get(), 12);
    const int black = makecol(0, 0, 0);
    const int red = makecol(255, 0, 0);
    const char* text = "Box";
    const int length = alfont_text_length(face.get(), text);
    const int height = alfont_text_height(face.get());

    using Draw = void (*)(BITMAP*, ALFONT_FONT*, const char*, int, int, int, int);
    const struct {
        Draw draw;
        int left;
    } cases[] = {
        {alfont_textout_ex, 50},
        {alfont_textout_aa_ex, 50},
        {alfont_textout_centre_ex, 50 - length / 2},
        {alfont_textout_centre_aa_ex, 50 - length / 2},
        {alfont_textout_right_ex, 50 - length},
        {alfont_textout_right_aa_ex, 50 - length},
    };
    // Each case draws on a new bitmap, so one case's box cannot make another case pass.
    for (const auto& c : cases) {
        BitmapPtr bmp = MakeBitmap(16, 100, 40, black);
        c.draw(bmp.get(), face.get(), text, 50, 10, makecol(255, 255, 255), red);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 100; ++x) {
                const bool inside = x >= c.left && x < c.left + length && y >= 10 && y < 10 + height;
                const int pixel = getpixel(bmp.get(), x, y);
                if (inside) {
                    EXPECT_NE(black, pixel) << "at " << x << "," << y << " left " << c.left;
                } else {
                    ASSERT_EQ(black, pixel) << "at " << x << "," << y << " left " << c.left;
                }
            }
        }
    }
}

// Whatever the position, nothing is written outside the clipping rectangle
// nor, with clipping off, outside the bitmap.
TEST(FontLibrary, NothingIsWrittenOutsideTheClip)
{
    // The positions reach past every edge of the clip and down to the int limits, and all three
    // output calls are tried at each. Any non-sentinel pixel outside the clip fails the test.
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    alfont_set_font_size(face.get(), 30);
    const int sentinel = makecol(0, 0, 255);
    const int inside = makecol(0, 0, 0);
    const int ink = makecol(255, 255, 255);
    const int positions[][2] = {{-5, -5},     {80, 20},     {-10000, 5},        {5, -10000},
                                {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 5, 10},
                                {95, 35},     {15, 15},     {-60, 10},          {70, -20}};

    BitmapPtr bmp = MakeBitmap(16, 100, 40, sentinel);
    // The clip is x 10..89, y 10..29. It is filled black so that drawing inside it can be told
    // apart from the blue sentinel outside.
    set_clip_rect(bmp.get(), 10, 10, 89, 29);
    rectfill(bmp.get(), 10, 10, 89, 29, inside);
    for (const auto& p : positions) {
        alfont_textout_ex(bmp.get(), face.get(), "Wjg", p[0], p[1], ink, makecol(9, 9, 9));
        alfont_textout_aa_ex(bmp.get(), face.get(), "Wjg", p[0], p[1], ink, -1);
        alfont_textout_right_aa_ex(bmp.get(), face.get(), "Wjg", p[0], p[1], ink, makecol(9, 9, 9));
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool clipped = x < 10 || x > 89 || y < 10 || y > 29;
            if (clipped) {
                ASSERT_EQ(sentinel, getpixel(bmp.get(), x, y)) << x << "," << y;
            }
        }
    }
    // Sentinel, black, ink and blended edges give more than three colours only if text was really
    // drawn inside the clip.
    EXPECT_GT(ColorsIn(bmp.get()).size(), 3u) << "text inside the clip was drawn";

    // A sub-bitmap with clipping off: its parent's pixels around it stay.
    BitmapPtr parent = MakeBitmap(32, 100, 60, sentinel);
    BitmapPtr child(create_sub_bitmap(parent.get(), 30, 20, 40, 20));
    clear_to_color(child.get(), inside);
    set_clip_state(child.get(), FALSE);
    for (const auto& p : positions) {
        alfont_textout_aa_ex(child.get(), face.get(), "Wjg", p[0], p[1], makecol32(255, 255, 255), -1);
    }
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool outside = x < 30 || x >= 70 || y < 20 || y >= 40;
            if (outside) {
                ASSERT_EQ(sentinel, getpixel(parent.get(), x, y)) << x << "," << y;
            }
        }
    }
}

// Control bytes have no glyph in the face, yet they still measure as more than zero and draw
// something. The bytes above ASCII are drawn with plain output beside them.
TEST(FontLibrary, MissingCharactersDrawTheFacesBox)
{
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    const char missing[] = "\x7f\x01\x1f";
    EXPECT_GT(alfont_text_length(face.get(), missing), 0);
    BitmapPtr bmp = MakeBitmap(16, 60, 20, makecol(0, 0, 0));
    alfont_textout_aa_ex(bmp.get(), face.get(), missing, 2, 2, makecol(255, 255, 255), -1);
    alfont_textout_ex(bmp.get(), face.get(), "\xe9\xff\x80", 30, 2, makecol(255, 255, 255), -1);
    EXPECT_GT(ColorsIn(bmp.get()).size(), 1u);
}

// The face's only strike is 8 pixels. Asking for 20 still succeeds and picks it, giving a height
// of 8 (ascent 6 plus descent 2) and the DWIDTH of 6 for "A".
TEST(FontLibrary, BitmapFaceHasFixedSizes)
{
    FacePtr face = LoadFace(WriteBdf(testenv::TempDir("font_bdf")));
    ASSERT_TRUE(face);
    EXPECT_EQ(1, alfont_is_fixed_font(face.get()));
    EXPECT_EQ(0, alfont_is_scalable_font(face.get()));
    ASSERT_EQ(1, alfont_get_nof_available_fixed_sizes(face.get()));
    EXPECT_EQ(8, alfont_get_available_fixed_sizes(face.get())[0]);
    EXPECT_EQ(ALFONT_OK, alfont_set_font_size(face.get(), 20)) << "the nearest strike";
    EXPECT_EQ(8, alfont_text_height(face.get()));
    EXPECT_EQ(6, alfont_text_length(face.get(), "A"));

    const int black = makecol(0, 0, 0);
    const int white = makecol(255, 255, 255);
    BitmapPtr bmp = MakeBitmap(16, 20, 10, black);
    // With the text drawn at 1, 1, the glyph's top row sits on y = 1, so its first lit column
    // lands at x = 3 and its full bar on y = 4 spans x 1..5.
    alfont_textout_ex(bmp.get(), face.get(), "A", 1, 1, white, -1);
    // Top row of "A" is ..#.. at the ascent's top; its bar is the fourth row.
    EXPECT_EQ(white, getpixel(bmp.get(), 3, 1));
    EXPECT_EQ(black, getpixel(bmp.get(), 1, 1));
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(white, getpixel(bmp.get(), x, 4));
    // 'z' is not in the face, so its default glyph is drawn at 10, 1 and lights that corner pixel.
    alfont_textout_ex(bmp.get(), face.get(), "z", 10, 1, white, -1);
    EXPECT_EQ(white, getpixel(bmp.get(), 10, 1)) << "a character the face lacks shows its box";
}

// A Type 1 face of a few hundred bytes in its text form: "B" an ordinary
// square glyph, "A" a square reaching `reach` font units (an em is 100)
// from its origin on every side. The private part is eexec-encrypted as
// the format wants; its glyph programs are left plain (lenIV -1).
std::string WriteType1(const std::string& dir, int reach)
{
    // Encodes an integer in the charstring number format. Values from -107 to 107 take one byte, v
    // + 139. Values of 108 to 1131 in either sign take two bytes. Anything else takes byte 255
    // followed by the four bytes of v, high byte first. For example, reach 7500 gives a side of
    // 15000, which needs the five-byte form.
    auto number = [](int v) {
        std::string b;
        if (v >= -107 && v <= 107) return std::string(1, char(v + 139));
        if (v >= 108 && v <= 1131) return std::string{char((v - 108) / 256 + 247), char((v - 108) % 256)};
        if (v >= -1131 && v <= -108) return std::string{char((-v - 108) / 256 + 251), char((-v - 108) % 256)};
        return std::string{char(255), char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The charstring command codes that the glyph programs use.
    const char kHsbw = 13, kRmoveto = 21, kRlineto = 5, kClosepath = 9, kEndchar = 14;
    // hsbw sets a side bearing of 0 and an advance of 100. rmoveto goes to (from, from), and three
    // rlineto steps plus closepath outline a square of side `side`. With from = -reach and side =
    // 2 * reach, the square is centred on the origin.
    auto square = [&](int from, int side) {
        return number(0) + number(100) + kHsbw + number(from) + number(from) + kRmoveto + number(side) + number(0) +
               kRlineto + number(0) + number(side) + kRlineto + number(-side) + number(0) + kRlineto + kClosepath +
               kEndchar;
    };
    // RD reads exactly the number of bytes given before it, so the length written must match the
    // program, whose bytes may include spaces or newlines.
    auto glyph = [](const std::string& name, const std::string& program) {
        return "/" + name + " " + std::to_string(program.size()) + " RD " + program + " ND\n";
    };
    // lenIV -1 tells the reader that the charstrings carry no encryption of their own. Only the
    // section as a whole is encrypted below.
    const std::string privatePart =
        "dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n"
        "/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n/lenIV -1 def\n"
        "/BlueValues [ ] def\n/MinFeature{16 16}def\n/password 5839 def\n2 index /CharStrings 3 dict dup begin\n" +
        glyph(".notdef", number(0) + number(50) + kHsbw + kEndchar) + glyph("A", square(-reach, 2 * reach)) +
        glyph("B", square(10, 60)) +
        "end\nend\nreadonly put\nnoaccess put\ndup/FontName get exch definefont pop\nmark currentfile closefile\n";
    // The eexec encryption: each cipher byte is the plain byte XOR the key's high byte, and then
    // feeds back into the 16-bit key r with the format's constants. The four leading zero bytes
    // are the prefix that a reader decrypts and discards.
    std::string encrypted;
    unsigned r = 55665;
    for (char plain : std::string("\0\0\0\0", 4) + privatePart) {
        const unsigned char c = static_cast<unsigned char>(plain) ^ (r >> 8);
        r = ((c + r) * 52845u + 22719u) & 0xFFFFu;
        encrypted += char(c);
    }
    // The cipher text is written as hexadecimal, with a line break after every 32 bytes.
    std::string hex;
    for (size_t i = 0; i < encrypted.size(); ++i) {
        static const char kDigits[] = "0123456789abcdef";
        hex += kDigits[static_cast<unsigned char>(encrypted[i]) >> 4];
        hex += kDigits[static_cast<unsigned char>(encrypted[i]) & 15];
        if (i % 32 == 31) hex += '\n';
    }
    const std::string path = dir + "/reach.pfa";
    // The clear header is followed by the hexadecimal section. The 512 zeros and cleartomark after
    // it end the encrypted part as the format expects.
    testenv::WriteFile(path,
                       "%!PS-AdobeFont-1.0: Reach 001\n11 dict begin\n/FontName /Reach def\n/FontType 1 def\n"
                       "/PaintType 0 def\n/FontMatrix [0.01 0 0 0.01 0 0] readonly def\n"
                       "/FontBBox {0 0 100 100} readonly def\n/Encoding StandardEncoding def\n"
                       "currentdict end\ncurrentfile eexec\n" +
                           hex + "\n" + std::string(8, ' ') + std::string(512, '0') + "\ncleartomark\n");
    return path;
}

// A glyph far larger than any text is written with (a square of 30000
// pixels a side at size 200) is refused before it is rasterised: it draws
// as nothing or the missing-glyph box, and the ordinary glyph beside it as
// itself.
TEST(FontLibrary, GlyphsBeyondTheirBoundsAreNotRasterised)
{
    // The em is 100 units, so size 200 gives 2 pixels per unit. "B" (side 60) should come out at
    // about 120 pixels. "A" at reach 7500 may not exceed 3 x 200 + 64 pixels on either side. At
    // reach 40 it is an ordinary 80-unit square of about 160 pixels.
    const std::string dir = testenv::TempDir("font_reach");
    const FacePtr huge = LoadFace(WriteType1(dir, 7500));
    ASSERT_NE(nullptr, huge) << "the Type 1 face loads";
    ASSERT_EQ(ALFONT_OK, alfont_set_font_size(huge.get(), 200));
    const BitmapPtr canvas = MakeBitmap(16, 400, 300, 0);
    // Both output paths draw "ABA" before the glyphs are inspected, so the glyph images checked
    // below are the ones that drawing produced.
    alfont_textout_aa_ex(canvas.get(), huge.get(), "ABA", 0, 0, makecol(255, 255, 255), -1);
    alfont_textout_ex(canvas.get(), huge.get(), "ABA", 0, 0, makecol(255, 255, 255), -1);
    const fontlib::Glyph& a = fontlib::GlyphOf(huge.get(), 'A');
    const fontlib::Glyph& b = fontlib::GlyphOf(huge.get(), 'B');
    EXPECT_LE(a.image.width, 3 * 200 + 64);
    EXPECT_LE(a.image.rows, 3 * 200 + 64);
    EXPECT_NEAR(120, b.image.width, 2);
    EXPECT_NEAR(120, b.image.rows, 2);

    const FacePtr modest = LoadFace(WriteType1(dir, 40));
    ASSERT_NE(nullptr, modest);
    ASSERT_EQ(ALFONT_OK, alfont_set_font_size(modest.get(), 200));
    EXPECT_NEAR(160, fontlib::GlyphOf(modest.get(), 'A').image.width, 2) << "a glyph within its bounds is drawn";
}

// ---- Real faces from Debian's font packages (the setup script installs them) ----

const char* const kFreeMono = "/usr/share/fonts/truetype/freefont/FreeMono.ttf";
const char* const kFreeMonoOblique = "/usr/share/fonts/truetype/freefont/FreeMonoOblique.ttf";
const char* const kDejaVuExtraLight = "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf";
const char* const kNimbusMono = "/usr/share/fonts/type1/urw-base35/NimbusMonoPS-Regular.t1";
const char* const kDingbats = "/usr/share/fonts/type1/urw-base35/D050000L.t1";
const char* const kSymbols = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1";

// Allegro's exists() returns non-zero when the file is there.
bool Readable(const char* path)
{
    return exists(path) != 0;
}

// Where a line drawn white on black left ink: the pixels whose green is
// above a threshold, and the columns they span.
struct InkSpread {
    int pixels = 0;
    int left = INT_MAX;
    int right = INT_MIN;
};

// The text is drawn white on black, so a pixel's green channel tracks its coverage. threshold 0
// counts every touched pixel, and 64 only those covered over about a quarter.
InkSpread InkAbove(BITMAP* bmp, int threshold)
{
    InkSpread ink;
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) {
            if (getg32(getpixel(bmp, x, y)) <= threshold) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

// Plain output keeps the strokes that anti-aliased output shows: at least a
// third as many pixels as the anti-aliased ones covered over a quarter, laid
// out over the same columns (the text's measured length holds for both).
TEST(FontFaces, PlainOutputKeepsThinStrokes)
{
    const struct {
        const char* path;
        int size;
    } cases[] = {
        {kFreeMono, 8},          {kFreeMono, 11},   {kFreeMonoOblique, 11}, {kDejaVuExtraLight, 11},
        {kDejaVuExtraLight, 16}, {kNimbusMono, 10}, {kDejaVu, 9},
    };
    // A single missing face skips the whole test, because each case needs its file.
    for (const auto& c : cases) {
        if (!Readable(c.path)) GTEST_SKIP() << c.path << " is missing: run scripts/setup.sh";
    }
    const char* const line = "Quick brown fox, 0123 & {jigsaw} ~ |W|";
    constexpr int kQuarterCoverage = 64;
    constexpr int kMargin = 8;
    const int white = makecol32(255, 255, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.size));
        FacePtr face = LoadFace(c.path);
        ASSERT_TRUE(face);
        ASSERT_EQ(ALFONT_OK, alfont_set_font_size(face.get(), c.size));
        const int length = alfont_text_length(face.get(), line);
        // The bitmaps are the measured length plus an 8-pixel margin each side, so ink past
        // kMargin + length shows that the measured length fell short.
        const int w = length + 2 * kMargin;
        const int h = alfont_text_height(face.get()) + 2 * kMargin;
        BitmapPtr plain = MakeBitmap(32, w, h, 0);
        BitmapPtr blended = MakeBitmap(32, w, h, 0);
        alfont_textout_ex(plain.get(), face.get(), line, kMargin, kMargin, white, -1);
        alfont_textout_aa_ex(blended.get(), face.get(), line, kMargin, kMargin, white, -1);

        const InkSpread set = InkAbove(plain.get(), 0);
        const InkSpread covered = InkAbove(blended.get(), kQuarterCoverage);
        // Plain output must set at least a third as many pixels as blended output covers over a
        // quarter, so thin strokes are not lost when rounding to on or off.
        EXPECT_GE(3 * set.pixels, covered.pixels) << set.pixels << " plain against " << covered.pixels;
        EXPECT_LE(std::abs(set.left - covered.left), 2);
        EXPECT_LE(std::abs(set.right - covered.right), 2);
        EXPECT_LE(set.right, kMargin + length + 2) << "the ink ends where the measured length does";
    }
}

// Type 1 symbol faces name their glyphs mostly after no Unicode character
// (a dingbats face: none at all): their own encoding is what reaches them
// from 8-bit text.
TEST(FontFaces, SymbolFacesDrawEveryPrintableByte)
{
    const int white = makecol32(255, 255, 255);
    // Each of the two symbol faces must ink every byte from 0x21 to 0x7E in both plain and blended
    // output. A byte that reaches no glyph fails with its number.
    for (const char* path : {kDingbats, kSymbols}) {
        SCOPED_TRACE(path);
        if (!Readable(path)) GTEST_SKIP() << path << " is missing: run scripts/setup.sh";
        FacePtr face = LoadFace(path);
        ASSERT_TRUE(face);
        ASSERT_EQ(ALFONT_OK, alfont_set_font_size(face.get(), 16));
        for (int c = 0x21; c <= 0x7E; ++c) {
            const char text[] = {static_cast<char>(c), 0};
            BitmapPtr plain = MakeBitmap(32, 40, 40, 0);
            BitmapPtr blended = MakeBitmap(32, 40, 40, 0);
            alfont_textout_ex(plain.get(), face.get(), text, 4, 4, white, -1);
            alfont_textout_aa_ex(blended.get(), face.get(), text, 4, 4, white, -1);
            EXPECT_GT(InkAbove(plain.get(), 0).pixels, 0) << "byte " << c;
            EXPECT_GT(InkAbove(blended.get(), 0).pixels, 0) << "byte " << c;
        }
    }
}

// ---- Font ----

class FontFiles : public ::testing::Test {
protected:
    // Each test writes into its own temporary directory, so files written by one test cannot
    // affect another.
    void SetUp() override { dir = testenv::TempDir("font_files"); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        testenv::WriteFile(Path(name), bytes);
        return Path(name);
    }

    // A bitmap-image font of 95 glyphs (space to tilde), each a 5 x 9 box
    // bordered by colour 255, in one row.
    std::string WriteImageFont(const std::string& name) const
    {
        constexpr int kGlyphs = 95, kW = 5, kH = 9;
        BitmapPtr image(create_bitmap_ex(8, 1 + kGlyphs * (kW + 1), kH + 2));
        clear_to_color(image.get(), 255);
        for (int i = 0; i < kGlyphs; ++i) {
            const int x = 1 + i * (kW + 1);
            rectfill(image.get(), x, 1, x + kW - 1, kH, 0);
            putpixel(image.get(), x + 2, 3, 1);
        }
        save_bitmap(Path(name).c_str(), image.get(), default_palette);
        return Path(name);
    }

    // Two bytes, low byte first.
    static std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

    // A fixed-width GRX font of `width` x `rows` glyphs for characters
    // 32..126, with its magic as GRX files store it; `cut` bytes are left
    // off the end.
    static std::string GrxBytes(size_t cut = 0, int width = 5, int rows = 7)
    {
        constexpr int kFirst = 32, kLast = 126;
        const size_t glyphBytes = size_t(width + 7) / 8 * size_t(rows);
        std::string bytes = "\x14\x02\x59\x19";
        const int bitmapBytes = int(glyphBytes * (kLast - kFirst + 1));
        bytes += Le16(bitmapBytes) + Le16(bitmapBytes >> 16);
        for (int v : {width, rows, kFirst, kLast, 1, 0, 6, 1}) bytes += Le16(v);
        bytes += std::string(32, '\0');
        bytes += std::string(glyphBytes * (kLast - kFirst + 1), '\xf8');
        return bytes.substr(0, bytes.size() - cut);
    }

    std::string dir;
};

// The slot holds Allegro's global font without owning it, which is the state after a failed or no
// load.
void ExpectBuiltin(const Font& f)
{
    EXPECT_EQ(Font::KIND_ALLEGRO, f.GetKind());
    EXPECT_EQ(static_cast<void*>(font), f.GetHandle());
    EXPECT_FALSE(f.IsOwned());
}

// The file loads as an Allegro font of that height, or (height 0) leaves
// the slot on Allegro's built-in font.
void ExpectAllegroFont(const std::string& file, int height)
{
    SCOPED_TRACE(file);
    Font f(file.c_str());
    if (height == 0) {
        ExpectBuiltin(f);
        return;
    }
    EXPECT_EQ(Font::KIND_ALLEGRO, f.GetKind());
    EXPECT_TRUE(f.IsOwned());
    EXPECT_NE(static_cast<void*>(font), f.GetHandle());
    EXPECT_EQ(height, f.TextHeight());
    // Allegro fonts refuse every size with -1, and the height must stay the file's own.
    EXPECT_EQ(-1, f.SetSize(20)) << "sizes mean nothing to Allegro fonts";
    EXPECT_EQ(height, f.TextHeight());
}

TEST_F(FontFiles, ExtensionChoosesTheLoader)
{
    // 2048 bytes are expected to load as an 8-pixel font and 4096 as a 16-pixel one, in both .fnt
    // and .itf files. The rows tall.itf and short.fnt (three bytes) expect no load. Upper-case
    // extensions choose the same loader.
    const std::string bios8(2048, '\x18');
    const std::string bios16(4096, '\x18');
    const struct {
        std::string file;
        int height;  // 0: stays on the built-in font
    } cases[] = {
        {WriteImageFont("caps.BMP"), 9},
        {Write("font.fnt", GrxBytes()), 7},
        {Write("cut.fnt", GrxBytes(10)), 0},
        {Write("bigendian.fnt", "\x19\x59\x02\x14" + bios8.substr(4)), 0},  // GRX magic: never read as BIOS
        {Write("bios8.fnt", bios8), 8},
        {Write("bios16.FNT", bios16), 16},
        {Write("short.fnt", "abc"), 0},
        {Write("raw.itf", bios8), 8},
        {Write("tall.itf", bios16), 0},
        {Write("script.txt", "bios8.fnt 32 126\n"), 8},
        {Write("garbage.ttf", std::string(300, '\x7f')), 0},
        {Path("missing.ttf"), 0},
        {Path("missing.pcx"), 0},
    };
    // script.txt names bios8.fnt, so that file must exist when the script case loads it.
    Write("bios8.fnt", bios8);
    for (const auto& c : cases) ExpectAllegroFont(c.file, c.height);
}

// Font files made to hurt, each beside a well-made one: scripts whose files
// are checked like any other (a cut data file), scripts that name
// themselves or each other, names with wildcard characters (taken
// literally), pictures without glyph boxes, claiming gigabytes or whose
// TGA palette or runs overrun Allegro's reader (found by fuzzing), glyphs
// of no width (which Allegro would draw without end) or wider than a short
// holds (found by fuzzing: drawn from far outside the glyph), pipes.
TEST_F(FontFiles, ScriptsAndPicturesAreCheckedBeforeAllegroBuildsThem)
{
    WriteImageFont("glyphs.pcx");
    // Allegro's dat tool packs the image font into fonts.dat. The test cannot go on without it,
    // hence the assertion on its exit status.
    const std::string dat = "cd '" + dir + "' && dat fonts.dat -s1 -a -t FONT glyphs.pcx > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(dat.c_str()));
    const std::string whole = testenv::ReadFile(Path("fonts.dat"));
    // The datafile with its last 7 bytes cut off; the script in cutdata.txt names it and must not
    // load.
    Write("cut.dat", whole.substr(0, whole.size() - 7));
    // b.txt names a.txt, and the case table's a.txt names b.txt, so the two scripts load each
    // other.
    Write("b.txt", "a.txt 32\n");
    // A picture entirely of colour 0 has no glyph boxes to find.
    const BitmapPtr blank(create_bitmap_ex(8, 30, 12));
    clear_to_color(blank.get(), 0);
    save_bitmap(Path("blank.bmp").c_str(), blank.get(), default_palette);
    std::string claim(54, '\0');
    claim[0] = 'B', claim[1] = 'M', claim[10] = 54, claim[14] = 40, claim[26] = 1, claim[28] = 8;
    for (int at : {18, 22}) claim[at] = char(0x60), claim[at + 1] = char(0xEA);  // 60000 x 60000
    Write("claim.bmp", claim);
    // Reading a named pipe would wait for a writer, so loading each of these three must fail
    // without reading.
    for (const char* pipe : {"pipe.ttf", "pipe.txt", "pipe.pcx"}) ASSERT_EQ(0, mkfifo(Path(pipe).c_str(), 0600));
    // TGA headers: 8-bit colour-mapped 4 x 2, its palette of 300 colours;
    // run-length coded 4 x 2 with a run of 6 pixels crossing a row.
    auto tga = [](int colors, int type, const std::string& body) {
        std::string h(18, '\0');
        h[1] = 1, h[2] = char(type), h[5] = char(colors & 0xFF), h[6] = char(colors >> 8), h[7] = 24;
        h[12] = 4, h[14] = 2, h[16] = 8;
        return h + std::string(size_t(colors) * 3, '\x40') + body;
    };
    Write("palette.tga", tga(300, 1, std::string(8, '\1')));
    Write("runs.tga", tga(2, 9, std::string("\x85\x01\x81\x01", 4)));
    const struct {
        std::string file;
        int height;  // 0: stays on the built-in font
    } cases[] = {
        {Path("glyphs.pcx"), 9},
        {Write("data.txt", "fonts.dat 32\n"), 9},
        {Write("narrow.fnt", GrxBytes(0, 0, 7)), 0},    // glyphs of 7 rows and no width
        {Write("wide.fnt", GrxBytes(0, 32768, 1)), 0},  // sides Allegro keeps in shorts
        {Write("tall.fnt", GrxBytes(0, 1, 32768)), 0},
        {Write("widest.fnt", GrxBytes(0, 32767, 1)), 1},
        {Write("cutdata.txt", "cut.dat 32\n"), 0},
        {Write("self.txt", "self.txt 32\n"), 0},
        {Write("a.txt", "b.txt 32\n"), 0},
        {Write("stars.txt", std::string(24, '*') + "x.pcx 32\n"), 0},
        {Path("blank.bmp"), 0},
        {Path("claim.bmp"), 0},
        {Path("palette.tga"), 0},
        {Path("runs.tga"), 0},
        {Path("pipe.ttf"), 0},
        {Path("pipe.txt"), 0},
        {Path("pipe.pcx"), 0},
    };
    // Every bad case must leave the built-in font. The well-made ones (glyphs.pcx, data.txt and
    // widest.fnt at height 1) must still load.
    for (const auto& c : cases) ExpectAllegroFont(c.file, c.height);
}

// A scalable face's AA calls blend, giving at least four colours. The bitmap face's AA calls must
// draw plain, leaving only black and white.
TEST_F(FontFiles, FaceDrawsBlendedOnlyWhenScalable)
{
    const int black = makecol(0, 0, 0);
    const int white = makecol(255, 255, 255);
    Font scalable(kDejaVu);
    ASSERT_EQ(Font::KIND_FACE, scalable.GetKind());
    EXPECT_TRUE(scalable.IsOwned());
    EXPECT_EQ(ALFONT_OK, scalable.SetSize(13));
    EXPECT_EQ(alfont_text_height(static_cast<ALFONT_FONT*>(scalable.GetHandle())), scalable.TextHeight());
    EXPECT_GT(scalable.TextLength("Caption"), scalable.TextLength("Cap"));
    EXPECT_EQ(1, scalable.IsScalable());

    Font fixed(WriteBdf(dir).c_str());
    ASSERT_EQ(Font::KIND_FACE, fixed.GetKind());
    EXPECT_EQ(1, fixed.IsFixed());
    EXPECT_EQ(1, fixed.GetNofAvailableFixedSizes());

    // Pointers to the three anti-aliased members, so that each alignment is checked the same way
    // on both faces.
    for (auto draw : {&Font::TextoutAA, &Font::TextoutCentreAA, &Font::TextoutRightAA}) {
        BitmapPtr smooth = MakeBitmap(16, 120, 30, black);
        BitmapPtr plain = MakeBitmap(16, 120, 30, black);
        (scalable.*draw)(smooth.get(), "Wog", 60, 5, white, -1);
        (fixed.*draw)(plain.get(), "AAA", 60, 5, white, -1);
        EXPECT_GE(ColorsIn(smooth.get()).size(), 4u);
        EXPECT_EQ((std::set<int>{black, white}), ColorsIn(plain.get()));
    }
}

// The default slot is Allegro's 8-pixel built-in font. It refuses sizes, has no fixed sizes, keeps
// a character spacing of 0, and is still there after Unload.
TEST(Font, AllegroBitmapFontKeepsItsInvariantAndIgnoresSizes)
{
    Font f;
    ExpectBuiltin(f);
    EXPECT_EQ(-1, f.SetSize(12));
    EXPECT_EQ(8, f.TextHeight());
    EXPECT_EQ(0, f.IsScalable());
    EXPECT_EQ(nullptr, f.GetAvailableFixedSizes());
    f.SetCharExtraSpacing(4);
    EXPECT_EQ(0, f.GetCharExtraSpacing());
    f.Unload();
    ExpectBuiltin(f);
}

// A face that is passed in is borrowed. Unload keeps holding it, spacing is set on the face
// itself, and a failed Load returns the slot to the built-in font without destroying the face. The
// face is borrowed again before the Font goes out of scope.
TEST(Font, BorrowedFacesStayWithTheirOwner)
{
    FacePtr face = LoadFace(kDejaVu);
    ASSERT_TRUE(face);
    {
        Font f(face.get());
        EXPECT_EQ(Font::KIND_FACE, f.GetKind());
        EXPECT_FALSE(f.IsOwned());
        f.Unload();
        EXPECT_EQ(static_cast<void*>(face.get()), f.GetHandle()) << "a borrowed face stays held";
        f.SetCharExtraSpacing(2);
        EXPECT_EQ(2, alfont_get_char_extra_spacing(face.get()));
        f.Load("/nonexistent/font.ttf");
        ExpectBuiltin(f);
        f.SetFace(face.get());
    }  // the Font goes; the face is still ours to use and destroy
    EXPECT_GT(alfont_text_length(face.get(), "alive"), 0);

    // An Allegro FONT passed in is borrowed in the same way, and Unload keeps it.
    FONT* allegroFace = font;
    Font borrowed(allegroFace);
    borrowed.Unload();
    EXPECT_EQ(static_cast<void*>(allegroFace), borrowed.GetHandle());
}

// Each Load replaces what the slot owned: a face by a face, then by an owned 8-pixel Allegro font.
// A missing file leaves the built-in font.
TEST_F(FontFiles, LoadingAgainReleasesTheFirstFace)
{
    Font f(kDejaVu);
    void* first = f.GetHandle();
    ASSERT_EQ(Font::KIND_FACE, f.GetKind());
    f.Load(kDejaVu);  // the sanitizer build reports the first face if it leaked
    EXPECT_EQ(Font::KIND_FACE, f.GetKind());
    EXPECT_TRUE(f.IsOwned());
    f.Load(Write("bios8.fnt", std::string(2048, '\x18')).c_str());
    EXPECT_EQ(8, f.TextHeight());
    EXPECT_TRUE(f.IsOwned());
    f.Load(Path("missing.ttf").c_str());
    ExpectBuiltin(f);
    (void)first;
}

// With the built-in font's 8-pixel cell, the red background of the 511th character ends at x =
// 4087, and x = 4088 stays black, so the rest of the 600 characters are not drawn.
TEST(Font, FormattedOutputIsCutAt511Characters)
{
    Font f;
    const int bg = makecol(255, 0, 0);
    const int black = makecol(0, 0, 0);
    const int cell = text_length(font, "x");
    BitmapPtr bmp = MakeBitmap(16, 600 * cell, 10, black);
    const std::string longText(600, 'x');
    f.TextoutPrintf(bmp.get(), 0, 0, makecol(255, 255, 255), bg, "%s", longText.c_str());
    EXPECT_EQ(bg, getpixel(bmp.get(), 511 * cell - 1, 0));
    EXPECT_EQ(black, getpixel(bmp.get(), 511 * cell, 0));

    BitmapPtr formatted = MakeBitmap(16, 100, 10, black);
    BitmapPtr direct = MakeBitmap(16, 100, 10, black);
    f.TextoutRightPrintf(formatted.get(), 90, 1, makecol(255, 255, 255), -1, "%s-%d", "ab", 42);
    f.TextoutRight(direct.get(), "ab-42", 90, 1, makecol(255, 255, 255), -1);
    // Row 4 of the right-aligned formatted text must match "ab-42" drawn directly, pixel for
    // pixel.
    for (int x = 0; x < 100; ++x) ASSERT_EQ(getpixel(direct.get(), x, 4), getpixel(formatted.get(), x, 4)) << x;
}

}  // namespace

// The label: text storage, alignment, number texts, and what it paints into
// its dialog's back buffer and shows on the screen.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/label.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using testenv::CountPixels;
using testenv::DialogRun;

TEST(LabelNumbers, WidthIsAMinimumAndBadCountsAreHeldInRange)
{
    const struct {
        int value, width;
        const char* shown;
    } ints[] = {{7, 3, "007"}, {1234, 2, "1234"}, {-5, 4, "-005"}, {42, 0, "42"}, {42, -3, "42"}};
    for (const auto& c : ints) {
        Label label;
        label.SetNumber(c.value, c.width);
        EXPECT_STREQ(c.shown, label.GetText()) << c.value << " " << c.width;
    }
    const struct {
        double value;
        int width, decimals;
        const char* shown;
    } doubles[] = {{3.14159, 6, 2, "003.14"}, {2.5, 0, 0, "2"}, {1.25, 1, -4, "1"}, {-0.5, 5, 1, "-00.5"}};
    for (const auto& c : doubles) {
        Label label;
        label.SetNumber(c.value, c.width, c.decimals);
        EXPECT_STREQ(c.shown, label.GetText()) << c.value << " " << c.width << " " << c.decimals;
    }
    // A width far beyond any screen is capped, never written past a buffer.
    Label wide;
    wide.SetNumber(1, 1 << 30);
    EXPECT_EQ(size_t(kMaxNumberWidth), std::string(wide.GetText()).size());
    wide.SetNumber(1e300, 1 << 30, 1 << 30);
    EXPECT_NE(nullptr, wide.GetText());
}

TEST(LabelNumbers, TextsReadAsNumbersTruncateTowardZero)
{
    const struct {
        const char* text;
        int asInt;
        double asFloat;
    } cases[] = {{"12.9", 12, 12.9},   {"-2.5", -2, -2.5},      {"abc", 0, 0.0},
                 {"7 dwarfs", 7, 7.0}, {"1e30", INT_MAX, 1e30}, {"-1e30", INT_MIN, -1e30}};
    for (const auto& c : cases) {
        Label label(c.text);
        EXPECT_EQ(c.asInt, label.GetInt()) << c.text;
        EXPECT_DOUBLE_EQ(c.asFloat, label.GetFloat()) << c.text;
    }
    Label empty;
    EXPECT_EQ(nullptr, empty.GetText());
    EXPECT_EQ(0, empty.GetInt());
}

TEST(LabelText, NullKeepsTheCaptionAndAlignmentsOutsideTheThreeCentreOrStay)
{
    Label label("first", 5);
    EXPECT_EQ(Label::ALIGN_CENTRE, label.GetAlignment());
    label.SetText(nullptr);
    EXPECT_STREQ("first", label.GetText());
    label.Setup(1, 2, 3, 4, 0, 0, nullptr, Label::ALIGN_RIGHT);
    EXPECT_EQ(Label::ALIGN_RIGHT, label.GetAlignment());
    EXPECT_STREQ("first", label.GetText());
    label.Setup(1, 2, 3, 4, 0, 0, "second", 5);
    EXPECT_EQ(Label::ALIGN_RIGHT, label.GetAlignment());
    EXPECT_STREQ("second", label.GetText());

    // No length limit: a caption longer than any buffer is kept whole.
    const std::string longText(5000, 'x');
    Label longLabel(longText.c_str());
    EXPECT_EQ(longText, longLabel.GetText());
}

// A change of the dialog's skin reaches the label, which re-reads its text
// style from it; a background the program set outlives the change.
TEST(LabelSkin, TheDialogsNewSkinIsTakenUpAndTheBackgroundKept)
{
    Skin first, second;
    second.fontColor[TC_TEXT][TS_DISABLED] = makecol(1, 2, 3);
    second.fontIndex[TC_TEXT][TS_NORMAL] = 5;
    testenv::SkinInPlace inPlace(&first);
    Dialog dialog(2);
    Label label("x");
    label.SetBackColor(makecol(9, 9, 9));
    dialog.Add(&label, 0, 0, 10, 10);
    EXPECT_EQ(&first, label.GetSkin());
    dialog.SetSkin(&second);
    EXPECT_EQ(&second, label.GetSkin());
    EXPECT_EQ(makecol(1, 2, 3), label.GetTextColor(TS_DISABLED));
    EXPECT_EQ(5, label.GetFontSlot(TS_NORMAL));
    EXPECT_EQ(makecol(9, 9, 9), label.GetBackColor());
}

class LabelDrawing : public ::testing::Test {
protected:
    LabelDrawing()
    {
        ink = skin.fontColor[TC_TEXT][TS_NORMAL];
        greyed = skin.fontColor[TC_TEXT][TS_DISABLED];
    }
    // Draws the label in a running dialog; what reached the screen too.
    void Draw(Label& label)
    {
        DialogRun run(dialog);
        label.DrawNow();
        owned.reset(create_bitmap(testenv::kWidth, testenv::kHeight));
        buffer = owned.get();
        blit(run.Buffer(), buffer, 0, 0, 0, 0, buffer->w, buffer->h);
        shownLeft = screenLeft(label);
    }
    // The leftmost screen column of the label's row that shows its ink.
    int screenLeft(const Label& label) const
    {
        for (int x = 0; x < testenv::kWidth; ++x)
            if (CountPixels(screen, x, label.GetY(), x + 1, label.GetY() + 8, ink)) return x;
        return -1;
    }

    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    Dialog dialog{4};
    BitmapPtr owned;
    BITMAP* buffer = nullptr;  // what Draw copied last
    int ink = 0, greyed = 0, shownLeft = -1;
};

// Allegro's 8x8 font is the built-in skin's: a caption of n characters is
// 8n pixels wide.
TEST_F(LabelDrawing, AlignmentPlacesTheTextAndAWiderTextOverhangsOnTheFarSide)
{
    const struct {
        int alignment;
        const char* text;
        int left;  // first column of the text
    } cases[] = {
        {Label::ALIGN_LEFT, "ab", 100},        {Label::ALIGN_RIGHT, "ab", 144},        {Label::ALIGN_CENTRE, "ab", 122},
        {Label::ALIGN_RIGHT, "wide text", 88}, {Label::ALIGN_CENTRE, "wide text", 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.alignment));
        clear_to_color(screen, makecol(255, 255, 255));
        Label label(c.text, c.alignment);
        dialog.Add(&label, 100, 40, 60, 12);
        Draw(label);
        EXPECT_EQ(0, CountPixels(buffer, 0, 40, c.left, 52, ink));
        EXPECT_GT(CountPixels(buffer, c.left, 40, c.left + 8, 52, ink), 0);
        // What overhangs reaches the screen too.
        EXPECT_GE(shownLeft, c.left);
        EXPECT_LT(shownLeft, c.left + 8);
        dialog.Remove(&label);
    }
}

TEST_F(LabelDrawing, TheBackgroundFillsTheLabelAndTheTextNoFurther)
{
    const int fill = makecol(0, 0, 255);
    Label label("a wide caption", Label::ALIGN_LEFT);
    label.SetBackColor(fill);
    dialog.Add(&label, 200, 100, 40, 4);  // text 112 x 8
    Draw(label);
    // Filled: the union of the label and its text, 112 x 8, and nothing outside.
    const int inside = CountPixels(buffer, 200, 100, 312, 108, fill);
    EXPECT_EQ(112 * 8, inside + CountPixels(buffer, 200, 100, 312, 108, ink));
    EXPECT_EQ(0, CountPixels(buffer, 190, 90, 330, 100, fill));
    EXPECT_EQ(0, CountPixels(buffer, 312, 90, 330, 120, fill));
    EXPECT_EQ(0, CountPixels(buffer, 190, 108, 330, 120, fill));
}

TEST_F(LabelDrawing, ADisabledLabelDrawsInTheDisabledStyleAndAnAmpersandUnderlines)
{
    Label label("&x", Label::ALIGN_LEFT);
    label.Disable();
    dialog.Add(&label, 20, 20, 40, 12);
    Draw(label);
    EXPECT_EQ(0, CountPixels(buffer, 20, 20, 40, 32, ink));
    EXPECT_GT(CountPixels(buffer, 20, 20, 28, 28, greyed), 0);
    // "&" is not drawn; the x is underlined on the row below the text.
    EXPECT_EQ(0, CountPixels(buffer, 28, 20, 40, 28, greyed));
    EXPECT_EQ(8, CountPixels(buffer, 20, 28, 28, 29, greyed));
}

TEST_F(LabelDrawing, CharactersAboveAsciiAndLongTextsDrawWithoutHarm)
{
    std::string high;
    for (int c = 128; c < 256; ++c) high += char(c);
    Label label(high.c_str());
    dialog.Add(&label, 0, 200, 10, 10);
    Draw(label);
    EXPECT_EQ(high, label.GetText());
    std::string longText(3000, 'y');
    label.SetText(longText.c_str());
    Draw(label);
    EXPECT_GT(CountPixels(buffer, 600, 200, 640, 208, ink), 0);
}

}  // namespace

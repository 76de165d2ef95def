// The text controls' redraws against one plain blit of the whole 640x480
// back buffer to the screen: a character typed into a 16-character edit box
// with its redraw, and the press and release redraws of a 150x24 button, in
// the default skin, into a dialog's back buffer. The baseline of the game
// screen's processor budget.
#include "fontlib/alfont.h"
#include "toolkit/core/dialog.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/edit_box.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const std::string kSkin = std::string(ZEMBRA_RUN_DIR) + "/skins/RODUdovu.ini";
// Fifteen characters: the sixteenth is typed.
const char* const kFifteen = "level_file_name";
constexpr int kLimit = 16;

// The default skin, and a dialog whose back buffer is ready to be painted.
class Stage {
public:
    Stage() : dialog(4)
    {
        alfont_init();
        if (skin.Load(kSkin.c_str()) != Error::None) loaded = false;
        theSkin = &skin;
        box = std::make_unique<EditBox>(kFifteen, kLimit);
        button = std::make_unique<Button>("&High scores");
        dialog.Add(box.get(), 475, 180, 150, 22);
        dialog.Add(button.get(), 475, 116, 150, 24);
        dialog.SetSkin(&skin);
        dialog.MakeBuffer();
        dialog.SetBufferActive(true);
        clear_to_color(dialog.GetBuffer(), makecol(200, 200, 200));
    }
    ~Stage() { theSkin = nullptr; }

    bool loaded = true;
    Skin skin;
    Dialog dialog;
    std::unique_ptr<EditBox> box;
    std::unique_ptr<Button> button;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

void BM_BlitScreen(benchmark::State& state)
{
    Stage& stage = TheStage();
    for ([[maybe_unused]] auto _ : state) {
        blit(stage.dialog.GetBuffer(), screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitScreen);

// The box has the focus: the cursor and the search for the visible part are
// drawn too. Taking the character out again (SetText, no drawing) is
// measured with it: a string copy beside a redraw.
void BM_EditBoxTypeChar(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.loaded) state.SkipWithError("the default skin did not load");
    EditBox& box = *stage.box;
    box.SetFlag(D_GOTFOCUS);
    for ([[maybe_unused]] auto _ : state) {
        box.SetText(kFifteen);
        box.MsgUChar('x');
        stage.dialog.DiscardRects();
        benchmark::ClobberMemory();
    }
    if (box.Length() != kLimit) state.SkipWithError("the character was not typed");
}
BENCHMARK(BM_EditBoxTypeChar);

void BM_ButtonPressRedraw(benchmark::State& state)
{
    Stage& stage = TheStage();
    if (!stage.loaded) state.SkipWithError("the default skin did not load");
    Button& button = *stage.button;
    for ([[maybe_unused]] auto _ : state) {
        button.Select();
        button.MsgDraw();
        button.Deselect();
        button.MsgDraw();
        stage.dialog.DiscardRects();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ButtonPressRedraw);

}  // namespace

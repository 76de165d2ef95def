// One step of dragging a window over the game screen against a plain blit of
// the window's area: moving a 260 x 220 window by 8 pixels restores the area
// it uncovers from the dialog underneath and draws the window at its new
// place (border composed over what lies behind it, the whole window copied
// to the screen). Both figures come from the same run; compare the ratio.
#include "game/playfield.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/window.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kWindowW = 260;
constexpr int kWindowH = 220;
constexpr int kStep = 8;
constexpr int kWindowX = 200;
constexpr int kWindowY = 120;

// The game screen (wallpaper and playfield, in the default skin) running,
// with a window shown over it as a running layer.
class WindowOverGame {
public:
    WindowOverGame() : previousSkin(theSkin), screenDialog(3)
    {
        std::filesystem::current_path(ZEMBRA_RUN_DIR);
        skin.Load("skins/RODUdovu.ini");
        theSkin = &skin;
        pointerShown = false;
        show_mouse(nullptr);
        field = std::make_unique<Playfield>();
        window = std::make_unique<Window>("Zembra", 0);
        screenDialog.Add(&wallpaper, 0, 0, SCREEN_W, SCREEN_H);
        screenDialog.Add(field.get(), 15, 15, kFieldPixels, kFieldPixels);
        screenDialog.SetSkin(&skin);
        screenPlayer = screenDialog.InitDialog(-1);
        screenDialog.RedrawAll();
        screenDialog.Flush();

        window->SetParentDialog(&screenDialog);
        window->SetPos(kWindowX, kWindowY);
        window->Resize(kWindowW - window->GetBorderLeft() - window->GetBorderRight(),
                       kWindowH - window->GetBorderTop() - window->GetBorderBottom() - window->GetTitleHeight());
        screenDialog.AddLayer(window.get());
        windowPlayer = window->InitDialog(-1);
        window->RedrawAll();
        window->MsgDraw();
    }
    ~WindowOverGame()
    {
        window->ShutdownDialog(windowPlayer);
        screenDialog.RemoveLayer(window.get());
        screenDialog.ShutdownDialog(screenPlayer);
        screenDialog.Remove(field.get());
        theSkin = previousSkin;
    }
    WindowOverGame(const WindowOverGame&) = delete;
    WindowOverGame& operator=(const WindowOverGame&) = delete;

    // One step of a live drag: the window moves, the old place is uncovered.
    void MoveBy(int dx)
    {
        const int x = window->GetX(), y = window->GetY();
        window->SetPos(x + dx, y);
        window->MoveDone(x, y, window->GetW(), window->GetH());
    }

    Skin* previousSkin;
    Skin skin;
    Dialog screenDialog;
    Wallpaper wallpaper;
    std::unique_ptr<Playfield> field;
    std::unique_ptr<Window> window;
    PlayerState* screenPlayer = nullptr;
    PlayerState* windowPlayer = nullptr;
};

void BM_WindowDragStep(benchmark::State& state)
{
    WindowOverGame game;
    int direction = kStep;
    for ([[maybe_unused]] auto _ : state) {
        game.MoveBy(direction);
        direction = -direction;
    }
}
BENCHMARK(BM_WindowDragStep);

void BM_BlitWindowArea(benchmark::State& state)
{
    WindowOverGame game;
    for ([[maybe_unused]] auto _ : state)
        blit(game.screenDialog.GetBuffer(), screen, kWindowX, kWindowY, kWindowX, kWindowY, kWindowW, kWindowH);
}
BENCHMARK(BM_BlitWindowArea);

}  // namespace

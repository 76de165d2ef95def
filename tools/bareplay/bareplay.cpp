// bareplay: the snake game in a bare dialog holding only the playfield and
// its game timer. Space starts (and after a crash or a new level resumes)
// the game, the arrow keys steer, Escape quits. The colours come from the
// "COLORS" section of the configuration file given as the one argument
// (default "zembra.ini").

#include "game/playfield.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/allegro_start.h"
#include "toolkit/runtime/error.h"
#include "toolkit/startup/toolkit.h"

#include <allegro.h>

#include <cstdio>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kColorDepth = 16;
constexpr int kFieldX = 15;
constexpr int kFieldY = 15;
// Game timer period, as in the game window: (10 - speed) * 10 milliseconds,
// 90 ms at speed level 1 down to 20 ms at level 8.
constexpr int kTimerSpeedLimit = 10;
constexpr int kTimerMsPerStep = 10;
constexpr const char* kDefaultConfig = "zembra.ini";

class BarePlay : public Dialog {
public:
    BarePlay() : Dialog(1) { Add(&field, kFieldX, kFieldY, kFieldPixels, kFieldPixels); }

    Playfield field;

    // Starts the game timer and runs until Escape.
    void Play()
    {
        field.timerId = Install((kTimerSpeedLimit - field.speed) * kTimerMsPerStep);
        Execute(&field);
        if (field.timerId >= 0) {
            Remove(field.timerId);
        }
    }

    int HandleEvent(Widget* from, int msg, int arg) override
    {
        if (from == &field && msg == MSG_TIMER) {
            if (field.running && field.gameOver) {
                field.NewGame();  // the last life is lost: wait for Space again
            } else if (field.running) {
                field.Tick();
            }
            return D_O_K;
        }
        return Dialog::HandleEvent(from, msg, arg);
    }

    using Dialog::Remove;
    using TimerSlots::Remove;
};

}  // namespace

int main(int argc, char** argv)
{
    if (!StartAllegro()) {
        std::fprintf(stderr, "bareplay: Allegro found no display to run on\n");
        return 1;
    }
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    const Error started =
        InitToolkit("default", kColorDepth, kScreenWidth, kScreenHeight, GFX_AUTODETECT_WINDOWED, false);
    if (started == Error::GraphicsMode || started == Error::OutOfMemory) {
        ReportError(started);
    }
    {
        BarePlay game;
        game.field.LoadColors(argc > 1 ? argv[1] : kDefaultConfig);
        game.Play();
    }
    ExitToolkit();
    allegro_exit();
    return 0;
}

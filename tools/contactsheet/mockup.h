#pragma once

// The game screen as the skin dresses it: wallpaper, panel, a playfield
// stand-in, the column of controls on the right and a confirmation window,
// at the places the game window uses. Drawn with the toolkit's own drawing
// calls, state by state, so a skin can be judged as a whole.

#include <allegro.h>

class Skin;

namespace contactsheet {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Paints a 640 x 480 game screen with its top-left corner at (x, y).
void DrawGameScreen(BITMAP* sheet, int x, int y, const Skin& skin);

}  // namespace contactsheet

#pragma once

// The 42 bitmap elements of the default skin, each drawn by one function, in
// the cell grids the controls cut them into.

#include "paint.h"

#include "toolkit/skin/skin_elements.h"

namespace skinart {

// The picture of an element, in the cell grid the controls cut it into
// (kSkinBitmapGrids).
Canvas DrawElement(SkinBitmap element);

// The window border pieces (WINBOTTOM, WINGRIP, WINLEFT, WINRIGHT, WINTEXT,
// WINTOP), cut from one drawn window so that they join without seams.
Canvas DrawWinBottom();
Canvas DrawWinGrip();
Canvas DrawWinLeft();
Canvas DrawWinRight();
Canvas DrawWinText();
Canvas DrawWinTop();

// Where the title bar icons sit and how high the title bar is: the icons
// blend their corners into the title bar behind them.
constexpr int kTitleHeight = 24;  // WINTOP half height + WINGRIP half height
constexpr int kIconTop = 4;       // [WINDOW] exit_y, max_y, min_y

}  // namespace skinart

#pragma once

#include <allegro.h>

// The toolkit's event vocabulary. Messages 1 to 23 (MSG_START .. MSG_RRELEASE),
// the entry flags D_EXIT .. D_DIRTY and the result bits D_O_K, D_CLOSE,
// D_REDRAW, D_REDRAWME, D_WANTFOCUS and D_USED_CHAR are Allegro's own and come
// from allegro.h; the toolkit adds the numbers and bits below.

// Messages the toolkit adds after Allegro's. The engine sends MSG_TIMER and
// MSG_TICK, a dialog MSG_RESKIN; the last three never pass through an entry's
// procedure: controls hand them straight to their dialog's HandleEvent.
constexpr int MSG_TIMER = 24;     // argument: the timer slot, 0..7
constexpr int MSG_TICK = 25;      // one tick of the GUI clock
constexpr int MSG_RESKIN = 26;    // the dialog's skin changed
constexpr int MSG_ACTIVATE = 27;  // a control was activated
constexpr int MSG_CLOSE = 28;     // a window was closed
constexpr int MSG_SCROLL = 29;    // argument: the slider's new value

// Entry flags the toolkit adds to Allegro's. A window keeps flags of its own
// in 0x100, 0x400, 0x800, 0x1000 and 0x4000 (toolkit/widgets/window.h); no
// window flag shares a bit with these two.
constexpr int D_SUBDIALOG = 0x200;     // the entry is an embedded dialog
constexpr int D_CHILDWINDOW = 0x2000;  // a window being placed into a dialog

// A coordinate or size argument that leaves the current value.
constexpr int KEEP = 0x8000;

/*
 * Two painting helpers for skinned widgets: one tiles a cell of a skin picture into a rectangle,
 * opaque or masked; the other marks the later entries of a backdrop's dialog dirty when they
 * overlap the area the backdrop just painted.
 */
#include "toolkit/widgets/paint.h"

#include "toolkit/core/dialog.h"
#include "toolkit/skin/draw.h"

void PaintCell(BITMAP* picture, BITMAP* canvas, int column, int row, int x, int y, int w, int h, int columns, int rows,
               int thickX, int thickY, bool transparent)
{
    if (w <= 0 || h <= 0) return;
    if (transparent) {
        DrawTiledTransparent(picture, canvas, column, row, x, y, w, h, columns, rows, thickX, thickY);
    } else {
        DrawTiled(picture, canvas, column, row, x, y, w, h, columns, rows, thickX, thickY);
    }
}

void RedrawWidgetsAbove(const Widget& backdrop, int x1, int y1, int x2, int y2)
{
    // A dialog may hold its own entry; that one is not drawn over.
    const Dialog* parent = backdrop.GetParent();
    if (!parent) return;
    const int index = parent->IndexOf(&backdrop);
    if (index < 0) return;
    const Widget* parentWidget = parent;
    DIALOG* entries = parent->GetEntries();
    for (int i = index + 1; i < parent->GetCount(); ++i) {
        DIALOG& e = entries[i];
        // The comparisons are strict, so an entry that only touches the rectangle, for example one
        // with e.x == x2, is not marked.
        const bool overlaps = e.x < x2 && x1 < e.x + e.w && e.y < y2 && y1 < e.y + e.h;
        if (overlaps && e.dp != parentWidget && !(e.flags & D_HIDDEN)) e.flags |= D_DIRTY;
    }
}

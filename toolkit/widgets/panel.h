#pragma once

#include "toolkit/core/widget.h"

// A passive surface tiled from one skin picture (a raised frame, a sunken
// well, a groove): it takes no focus and sends nothing. Every panel tiles
// with the tile sizes the skin gives PANEL_RAISED, whatever its picture.
class Panel : public Widget {
public:
    // bitmapIndex: the skin picture, one cell (PANEL_RAISED, PANEL_SUNKEN ...).
    explicit Panel(int bitmapIndex);

    void MsgDraw() override;

    int GetPanelBitmap() const { return panelBitmap; }

protected:
    int panelBitmap;

    // The panel's picture and the PANEL_RAISED tile sizes.
    void ApplySkin() override;
};

// The raised frame the game screen is built on.
class RaisedPanel : public Panel {
public:
    RaisedPanel();
};

#pragma once

#include "toolkit/widgets/label.h"

// A label drawn on the skin's BOX picture, with the text placement,
// background colour and text style of the skin's [BOX] section. The entry's
// d1 and d2 hold the text's horizontal and vertical offset.
class Box : public Label {
public:
    explicit Box(const char* text);

    // The order of the virtual operations below continues the label's slots.
    // d1 and d2 take the offsets; alignment 1 places the text at the right,
    // 2 centres it, any other value places it at the left.
    virtual void SetTextPlacement(int offsetX, int offsetY, int alignment);
    // The label's setup, keeping the alignment.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, const char* text);
    using Label::Setup;

    // The BOX picture across the whole box (its transparent pixels left
    // alone), the text at its placement; nothing without a canvas or picture.
    void MsgDraw() override;

protected:
    // The [BOX] placement, background colour and text style, the BOX picture.
    void ApplySkin() override;

    // The pen x of a text m pixels wide in a box of width w whose left edge
    // is at left: d1 in from the left; right aligned, 2 * d1 + m in from the
    // right; centred, the middle (the text is drawn centred on it).
    int TextPenX(int left, int w, int m) const;
    bool IsCentred() const { return GetAlignment() == ALIGN_CENTRE; }
};

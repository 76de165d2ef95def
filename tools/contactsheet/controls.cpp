/*
 * Draws four sample labels and then four columns of buttons, toggle buttons, icon buttons and edit
 * boxes, one column per entry state, over a tiled raised panel. Board owns the widgets and a
 * Dialog they are added to. Each Put creates a widget, registers it with the dialog, gives it the
 * skin and flags, and keeps it until DrawOnto. DrawOnto has to follow every Put: it lets each
 * widget draw into the dialog's back buffer and lays that buffer over the sheet. The column
 * captions go straight onto the sheet before the board is laid over it.
 */
#include "controls.h"

#include "toolkit/core/dialog.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/font.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/label.h"

#include <memory>
#include <vector>

namespace contactsheet {

namespace {

constexpr int kHeight = 200;
constexpr int kColumn = 124;  // one state per column
constexpr int kLeft = 12;
constexpr int kButtonW = 110, kButtonH = 24;
constexpr int kEditH = 20;
constexpr int kCaptionGap = 3;
constexpr int kIconGap = 6;
// Top edges of the rows, measured from the panel's top.
constexpr int kRowLabels = 10, kRowButtons = 46, kRowToggles = 92, kRowIcons = 138, kRowEdits = 168;

// The four states of the table's columns, as entry flags.
struct State {
    const char* name;
    int flags;
};
constexpr State kStates[] = {
    {"normal", 0}, {"focused", D_GOTFOCUS}, {"pressed, selection", D_SELECTED | D_GOTFOCUS}, {"disabled", D_DISABLED}};

// Widgets of one sheet, kept alive until drawn.
class Board {
public:
    // The dialog holds up to kMaxWidgets entries; this sheet adds 32 of them (4 labels plus 7
    // widgets in each of 4 columns).
    explicit Board(Skin& skin) : skin_(skin), dialog(kMaxWidgets)
    {
        dialog.SetSize(kControlsWidth, kHeight);
        dialog.SetSkin(&skin_);
    }

    template <typename W, typename... Args>
    W& Put(int x, int y, int w, int h, int flags, Args... args)
    {
        // The vector keeps ownership and the dialog gets only the raw pointer, so the widgets live
        // as long as the Board.
        auto widget = std::make_unique<W>(args...);
        W& ref = *widget;
        dialog.Add(widget.get(), x, y, w, h);
        ref.SetSkin(&skin_);
        ref.SetFlag(flags);
        widgets.push_back(std::move(widget));
        return ref;
    }

    // Every widget draws itself into the dialog's back buffer, which is
    // then laid over the sheet.
    void DrawOnto(BITMAP* sheet, int x, int y)
    {
        // The buffer exists only during this call and is made again on each one.
        dialog.MakeBuffer();
        dialog.SetBufferActive(true);
        for (const auto& widget : widgets) widget->MsgDraw();
        // Because the copy is masked, pixels of the mask colour in the buffer leave the sheet's
        // panel and captions showing.
        masked_blit(dialog.GetBuffer(), sheet, 0, 0, x, y, kControlsWidth, kHeight);
        dialog.DiscardRects();
        dialog.DestroyBuffer();
    }

private:
    static constexpr int kMaxWidgets = 40;
    Skin& skin_;
    Dialog dialog;
    std::vector<std::unique_ptr<Widget>> widgets;
};

void Caption(BITMAP* sheet, const Font& labels, const char* text, int x, int y)
{
    DrawHotkeyText(sheet, &labels, text, x, y, makecol(40, 48, 56), -1, -1, false);
}

}  // namespace

// Always returns kHeight; the panel is kControlsWidth wide whatever the skin.
int DrawControlStates(BITMAP* sheet, int x, int y, Skin& skin, const Font& labels)
{
    // The panel the game lays its controls on.
    DrawTiledTransparent(skin.GetBitmap(SKIN_PANEL_RAISED), sheet, 0, 0, x, y, kControlsWidth, kHeight, 1, 1,
                         skin.thickX[SKIN_PANEL_RAISED], skin.thickY[SKIN_PANEL_RAISED]);
    Board board(skin);
    board.Put<Label>(kLeft, kRowLabels, 100, 14, 0, "&Label");
    board.Put<Label>(kLeft + kColumn, kRowLabels, 100, 14, D_DISABLED, "Disabled label");
    board.Put<Label>(kLeft + 2 * kColumn, kRowLabels, 100, 14, 0, "right", Label::ALIGN_RIGHT);
    board.Put<Label>(kLeft + 3 * kColumn, kRowLabels, 100, 14, 0, "centred", Label::ALIGN_CENTRE)
        .SetBackColor(skin.sunken);

    const int icons[] = {SKIN_ICONMIN, SKIN_ICONMAX, SKIN_ICONRESTORE, SKIN_ICONEXIT};
    for (int column = 0; column < 4; ++column) {
        const State& state = kStates[column];
        const int cx = kLeft + column * kColumn;
        board.Put<Button>(cx, kRowButtons, kButtonW, kButtonH, state.flags, "&Button");
        board.Put<ToggleButton>(cx, kRowToggles, kButtonW, kButtonH, state.flags, "&Toggle");
        int ix = cx;
        for (int icon : icons) {
            // Width and height are passed as 0, and the next icon's x is read back from the width
            // the button has after being added, plus kIconGap.
            IconButton& button = board.Put<IconButton>(ix, kRowIcons, 0, 0, state.flags, icon);
            ix += button.GetW() + kIconGap;
        }
        // D_SELECTED is cleared for the edit box; in the pressed column the selection is shown
        // instead by selecting characters 0 to 5, "level".
        EditBox& edit = board.Put<EditBox>(cx, kRowEdits, kButtonW, kEditH, state.flags & ~D_SELECTED, "level.bin");
        if (state.flags & D_SELECTED) edit.SetSelection(0, 5);
        // The caption sits kCaptionGap pixels above the button row: at y + 46 - text height - 3.
        Caption(sheet, labels, state.name, x + cx, y + kRowButtons - labels.TextHeight() - kCaptionGap);
    }
    board.DrawOnto(sheet, x, y);
    return kHeight;
}

}  // namespace contactsheet

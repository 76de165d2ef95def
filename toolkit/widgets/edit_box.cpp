/*
 * Keeps one line of text in the current text format, where every index is a character index that
 * uoffset turns into a byte offset, so multibyte characters are never split. Key, typed-character
 * and mouse handlers change the buffer, the cursor and the selection range, then repaint through
 * MsgDraw or DrawNow. DrawText is the single layout routine: VisibleStart runs it in measuring
 * mode to choose the first character shown so the cursor stays in sight, and DrawEdit runs it
 * again to paint. DrawEdit records that first character in shownFrom, and CharAtMouse hit-tests
 * from it, so a press maps to the text as it was last drawn.
 */
#include "toolkit/widgets/edit_box.h"

#include "toolkit/core/screen_layer.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/label.h"

#include <algorithm>

namespace {

// Layout inside the box: the pen starts this far in, the text may run up to
// this far from the right edge, and hit-testing starts this far in.
constexpr int kTextLeft = 3;
constexpr int kTextRightMargin = 10;
constexpr int kHitLeft = 4;
// The dotted focus rectangle's inset.
constexpr int kFocusInset = 2;
// Typed characters below this are control characters, not text.
constexpr int kFirstPrintable = 32;
// MsgChar's value carries the scan code above its low 8 bits; shifting by this gives the code
// compared with the KEY_ constants.
constexpr int kScanShift = 8;
// The most bytes one character takes in any of Allegro's text formats, with
// room for a terminator.
constexpr int kCharBytes = 8;
// Piece writes this character twice, so the shortcut-aware measuring and drawing treat it as a
// literal character rather than as a shortcut marker.
constexpr int kHotkeyMarker = '&';

// The current text format can hold the character.
bool CanHold(int c)
{
    // Encodes c and decodes it again; a character the current format cannot encode comes back as a
    // different value, and MsgUChar refuses it.
    char encoded[kCharBytes] = {};
    usetc(encoded, c);
    return ugetc(encoded) == c;
}

}  // namespace

// A null text stays null for SetBuffer, so the limit becomes kDefaultMaxLength; EditBox("abc")
// gets a limit of 3, and EditBox() gets 16.
EditBox::EditBox(const char* text, int limit)
{
    const std::string converted = AsciiToCurrent(text);
    SetBuffer(text ? converted.c_str() : nullptr, limit);
    SetWantsFocus(true);
    SetBackColor(-1);
    EditBox::ApplySkin();
}

void EditBox::ApplySkin()
{
    TakeTextStyle(TC_TEXT);
    SetBitmap(SKIN_PANEL_SUNKEN);
    if (const Skin* skin = GetSkin()) {
        SetThickX(skin->thickX[SKIN_PANEL_SUNKEN]);
        SetThickY(skin->thickY[SKIN_PANEL_SUNKEN]);
    }
    for (int event : {SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE, SAMPLE_KEY}) SetSample(event, event);
}

// Unlike the constructor, this takes text as it is, with no conversion from ASCII.
void EditBox::Setup(int x, int y, int w, int h, int key, int flags, const char* text, int limit)
{
    Widget::Setup(x, y, w, h, key, flags);
    SetText(text, limit);
}

// ------------------------------------------------------------------- text

int EditBox::Length() const
{
    // Counts characters, not bytes, so it is the upper bound for the cursor and for every index in
    // this class.
    return ustrlen(buffer.c_str());
}

bool EditBox::HasSelection() const
{
    // The flag alone is not enough: a mouse press sets it while the range is still empty.
    return IsSelected() && selStart < selEnd;
}

void EditBox::SetBuffer(const char* text, int limit)
{
    const bool noText = !text || !*text;
    if (!text) text = "";
    // For example, limit -1 with "hello" gives 5, and limit -1 with null or "" gives 16. A limit
    // of 0 lets nothing be typed.
    maxLength = limit >= 0 ? limit : noText ? kDefaultMaxLength : ustrlen(text);
    buffer = text;
    // Cuts at the byte offset of character maxLength, so "abcdef" with a limit of 4 keeps "abcd".
    if (Length() > maxLength) buffer.resize(static_cast<size_t>(uoffset(buffer.c_str(), maxLength)));
    cursor = Length();
    scroll = 0;
    ClearSelection();
}

void EditBox::SetText(const char* text, int limit)
{
    // Passing the current maxLength instead of -1 stops SetBuffer from taking a new limit from the
    // length of the new text.
    if (limit == -1 || limit == maxLength)
        SetBuffer(text, maxLength);
    else
        SetBuffer(text, limit);
    MarkDirty();
}

void EditBox::SetNumber(double value, int width, int decimals)
{
    const std::string number = FormatNumber(value, width, decimals);
    // The box is full with the number, so typing another character needs a selection or a deletion
    // first.
    SetText(number.c_str(), ustrlen(number.c_str()));
}

void EditBox::SetNumber(int value, int width)
{
    const std::string number = FormatNumber(value, width);
    SetText(number.c_str(), ustrlen(number.c_str()));
}

const char* EditBox::GetText()
{
    return buffer.c_str();
}

int EditBox::GetInt()
{
    return TextToInt(GetText());
}

double EditBox::GetFloat()
{
    return TextToFloat(GetText());
}

std::string EditBox::Piece(int index) const
{
    const int c = ugetat(buffer.c_str(), index);
    char encoded[kCharBytes] = {};
    // The inner usetc returns the byte count of the character, so the terminator lands right after
    // it. '&' becomes "&&", and any other character becomes itself.
    usetc(encoded + usetc(encoded, c), 0);
    return c == kHotkeyMarker ? std::string(encoded) + encoded : std::string(encoded);
}

int EditBox::CharWidth(int index)
{
    // Measures the same piece that DrawText draws, so widths used in hit-testing match widths on
    // screen.
    return HotkeyTextWidth(Piece(index).c_str(), GetFont(TS_NORMAL));
}

void EditBox::Insert(int index, int c)
{
    char encoded[kCharBytes] = {};
    const int bytes = usetc(encoded, c);
    // Index Length() gives the offset of the terminator, so inserting there appends.
    buffer.insert(static_cast<size_t>(uoffset(buffer.c_str(), index)), encoded, static_cast<size_t>(bytes));
}

void EditBox::Erase(int from, int to)
{
    const int length = Length();
    from = std::clamp(from, 0, length);
    // to is held to at least from, so a reversed range such as Erase(5, 2) removes nothing.
    to = std::clamp(to, from, length);
    const int start = uoffset(buffer.c_str(), from);
    buffer.erase(static_cast<size_t>(start), static_cast<size_t>(uoffset(buffer.c_str(), to) - start));
}

void EditBox::SetCursor(int index)
{
    cursor = std::clamp(index, 0, Length());
    MarkDirty();
}

void EditBox::SetSelection(int from, int to)
{
    const int length = Length();
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    // Equal ends after clamping, as in (3, 3) or in two indexes both past the end, select nothing.
    if (from == to) {
        ClearSelection();
        return;
    }
    selStart = std::min(from, to);
    selEnd = std::max(from, to);
    Select();
}

void EditBox::ClearSelection()
{
    // Resetting the range to 0..0 means a later Select cannot revive old bounds.
    selStart = selEnd = 0;
    Deselect();
}

void EditBox::DeleteSelection()
{
    Erase(selStart, selEnd);
    // The cursor lands where the removed range began.
    cursor = std::clamp(selStart, 0, Length());
    ClearSelection();
}

// ---------------------------------------------------------------- drawing

int EditBox::DrawText(int start, bool measureOnly, bool* full, BITMAP* canvas)
{
    *full = false;
    if (!HasFocus()) start = 0;
    const int length = Length();
    start = std::clamp(start, 0, length);
    // Without a canvas, the call only measures.
    if (!measureOnly && !canvas) measureOnly = true;
    const Font* font = GetFont(TS_NORMAL);
    const int state = IsDisabled() ? TS_DISABLED : HasFocus() ? TS_FOCUSED : TS_NORMAL;
    const int fontHeight = FontHeight(font);
    // Centres the font vertically: a height of 20 with an 8-pixel font gives 10 - 4 + 1 = 7.
    const int dy = GetH() / 2 - fontHeight / 2 + 1;
    // A box 100 wide gives the text 90 pixels of room.
    const int room = GetW() - kTextRightMargin;
    const Skin* skin = GetSkin();
    int dx = kTextLeft;
    int cursorX = -1;
    int i = start;
    for (; i < length; ++i) {
        // Recorded before advancing, so the cursor stands at the left edge of the character at its
        // index.
        if (i == cursor) cursorX = dx;
        const std::string piece = Piece(i);
        if (!measureOnly) {
            int color = GetTextColor(state), shadow = GetShadowColor(state), background = -1;
            // Selection colours apply only with a skin. A box without focus still shows its range,
            // on the skin's deselect colour.
            if (HasSelection() && i >= selStart && i < selEnd && skin) {
                const int selectedState = HasFocus() ? TS_SELECTED : TS_NORMAL;
                color = GetTextColor(selectedState);
                shadow = GetShadowColor(selectedState);
                background = HasFocus() ? skin->select : skin->deselect;
            }
            DrawHotkeyText(canvas, font, piece.c_str(), GetX() + dx, GetY() + dy, color, shadow, background, false);
        }
        // The pen advances before the test, so the character that crosses the room still counts
        // toward the returned index.
        dx += HotkeyTextWidth(piece.c_str(), font);
        if (dx > room) {
            // The character that ran past the room is drawn all the same.
            *full = true;
            ++i;
            break;
        }
    }
    // The cursor after the last character stands where the text ends.
    if (cursorX < 0 && (*full || i == cursor)) cursorX = dx;
    // The cursor is a vertical line one pixel left of its pen position, drawn only in the focused
    // state and never while disabled.
    if (!measureOnly && state == TS_FOCUSED && cursorX >= 0) {
        const int x = GetX() + cursorX - 1;
        vline(canvas, x, GetY() + dy, GetY() + dy + fontHeight - 1, GetTextColor(state));
    }
    return i;
}

int EditBox::VisibleStart()
{
    if (!HasFocus()) return 0;
    // The first start from which the text fits, or reaches the cursor.
    int start = std::clamp(scroll, 0, cursor);
    for (; start < cursor; ++start) {
        bool full = false;
        const int end = DrawText(start, true, &full, nullptr);
        // With characters 8 wide, a room of 90 and the cursor at 20: from start 8 the layout stops
        // at 19, and from start 9 it reaches 20, so 9 is returned.
        if (!full || end >= cursor) break;
    }
    return start;
}

void EditBox::DrawEdit(BITMAP* bitmap)
{
    BITMAP* canvas = GetCanvas();
    if (!canvas || !bitmap || GetW() <= 0 || GetH() <= 0) return;
    // The character that ran past the room is drawn anyway, and this clip cuts it at the box's
    // edge.
    const ClipScope clip(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1);
    // Saved before drawing, so CharAtMouse hit-tests against what is on screen.
    shownFrom = VisibleStart();
    DrawTiledTransparent(bitmap, canvas, 0, 0, GetX(), GetY(), GetW(), GetH(), 1, 1, GetThickX(), GetThickY());
    bool full = false;
    DrawText(shownFrom, false, &full, canvas);
    const Skin* skin = GetSkin();
    if (skin && skin->dottedRect && HasFocus())
        DrawDottedRect(canvas, GetX() + kFocusInset, GetY() + kFocusInset, GetX2() - kFocusInset, GetY2() - kFocusInset,
                       skin->fontface);
}

void EditBox::MsgDraw()
{
    BITMAP* bitmap = GetBitmap();
    if (!GetCanvas() || !bitmap || GetW() <= 0 || GetH() <= 0) return;
    DrawEdit(bitmap);
    ShowSelf(REVEAL_IMMEDIATE, 1);
}

// --------------------------------------------------------------- keyboard

bool EditBox::EraseKey(bool back)
{
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    // The flag is cleared even when the range was empty, such as after a plain click.
    ClearSelection();
    const int at = back ? cursor - 1 : cursor;
    // Backspace at the start or Delete at the end removes nothing, so the caller plays no sound.
    if (at < 0 || at >= Length()) return false;
    Erase(at, at + 1);
    cursor = at;
    return true;
}

void EditBox::HomeEnd(bool end, bool shift)
{
    const int target = end ? Length() : 0;
    if (shift) {
        // From the old cursor to the end chosen; a second time, no selection.
        const bool had = IsSelected();
        int& near = end ? selEnd : selStart;
        int& far = end ? selStart : selEnd;
        near = target;
        far = had ? target : cursor;
        if (had)
            Deselect();
        else
            Select();
    } else {
        ClearSelection();
    }
    cursor = target;
}

void EditBox::Step(int direction, bool shift)
{
    const int next = cursor + direction;
    // At either end the cursor stays where it is, and without Shift the selection still ends.
    if (next < 0 || next > Length()) {
        if (!shift) ClearSelection();
        return;
    }
    if (!shift) {
        ClearSelection();
        cursor = next;
        return;
    }
    // A new selection is anchored at the cursor before it moves.
    if (!IsSelected()) {
        selStart = selEnd = cursor;
        Select();
    }
    cursor = next;
    // The end of the selection the cursor stands on moves with it.
    if (direction < 0) {
        if (selStart > cursor)
            selStart = cursor;
        else
            selEnd = cursor;
    } else {
        if (selEnd < cursor)
            selEnd = cursor;
        else
            selStart = cursor;
    }
}

bool EditBox::MsgChar(int c)
{
    if (IsDisabled()) return false;
    const bool shift = key_shifts & KB_SHIFT_FLAG;
    switch (c >> kScanShift) {
    case KEY_BACKSPACE:
    case KEY_DEL:
        if (EraseKey((c >> kScanShift) == KEY_BACKSPACE)) PlaySample(SAMPLE_KEY);
        break;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        // The box is redrawn without its selection before Activate, which may close the dialog.
        ClearSelection();
        DrawNow();
        Activate();
        return true;
    case KEY_HOME: HomeEnd(false, shift); break;
    case KEY_END: HomeEnd(true, shift); break;
    case KEY_LEFT: Step(-1, shift); break;
    case KEY_RIGHT: Step(1, shift); break;
    // Keys not handled here return false, so this control does not use them.
    default: return false;
    }
    MsgDraw();
    return true;
}

bool EditBox::MsgUChar(int c)
{
    if (IsDisabled() || c < kFirstPrintable || !CanHold(c)) return false;
    if (HasSelection())
        DeleteSelection();
    else
        ClearSelection();
    // Room is counted after the selection went: typing over a selection
    // replaces it even in a full box.
    if (Length() < maxLength) {
        Insert(cursor, c);
        ++cursor;
    }
    // The sound plays even when a full box took nothing.
    PlaySample(SAMPLE_KEY);
    MsgDraw();
    return true;
}

// ------------------------------------------------------------------ mouse

int EditBox::CharAtMouse()
{
    const Skin* skin = GetSkin();
    // The test point is shifted by the text-select pointer's focusX, or used unshifted without a
    // skin.
    const int limit = MouseXInDialog() + (skin ? skin->GetCursor(CURSOR_TEXTSELECT).focusX : 0);
    const int length = Length();
    int pen = GetX() + kHitLeft;
    // Widths are summed from the first character shown. With characters 8 wide and box x 0, the
    // pen runs 12, 20, 28, so a test point at 21 gives index 2. A point past the text gives
    // Length().
    int i = std::clamp(shownFrom, 0, length);
    for (; i < length; ++i) {
        pen += CharWidth(i);
        if (pen > limit) break;
    }
    return i;
}

void EditBox::MsgLPress()
{
    if (IsDisabled()) return;
    // The flag is set with an empty range. A click without a drag clears it again further down.
    Select();
    const int anchor = CharAtMouse();
    const bool moved = anchor != cursor;
    selStart = selEnd = cursor = anchor;
    if (moved) DrawNow();
    // While the button is held, the range runs from the pressed character to the one under the
    // mouse. It redraws only when the range's size changes.
    IdleWhileLeftButtonHeld([this, anchor] {
        const int at = CharAtMouse();
        const int before = selEnd - selStart;
        selStart = std::min(anchor, at);
        selEnd = std::max(anchor, at);
        if (selEnd - selStart != before) DrawNow();
    });
    // On release the cursor goes to the character under the mouse.
    cursor = CharAtMouse();
    if (selStart == selEnd) ClearSelection();
    MarkDirty();
}

void EditBox::MsgDClick()
{
    if (IsDisabled()) return;
    // Selects everything and leaves the cursor at the start.
    selStart = 0;
    selEnd = Length();
    cursor = 0;
    Select();
    MarkDirty();
}

bool EditBox::MsgWantFocus()
{
    return true;
}

void EditBox::MsgGotMouse()
{
    if (Skin* skin = GetSkin()) skin->SelectCursor(CURSOR_TEXTSELECT);
}

void EditBox::MsgLostMouse()
{
    if (Skin* skin = GetSkin()) skin->SelectCursor(CURSOR_NORMAL);
}

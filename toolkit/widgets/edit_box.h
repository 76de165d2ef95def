#pragma once

#include "toolkit/core/widget.h"

#include <string>

// A single line of text entry on the skin's sunken panel: a cursor, editing
// keys, a selection made with Shift and the arrows, Home and End, by dragging
// or by a double click, and MSG_ACTIVATE (then closing the dialog with
// D_EXIT) on Enter. At most maxLength characters. Disabled, it is a read-out
// that takes no input and shows no cursor, even should it hold the focus.
//
// Keys (MSG_CHAR, by scan code; Shift as the keyboard reports it):
//   Backspace, Delete  the selection, else the character before / at the
//                      cursor; the key sound when something went
//   Enter              activation
//   Home, End          to the start / end; with Shift the selection runs
//                      from the old cursor there, or ends when there was one
//   Left, Right        one character; with Shift the selection grows or
//                      shrinks at the cursor's end
// Typed characters (MSG_UCHAR) from 32 up replace the selection and go in
// at the cursor while there is room; every one plays the key sound.
class EditBox : public Widget {
public:
    static constexpr int kDefaultMaxLength = 16;

    // text, when given, is ASCII and is converted to the current text format.
    explicit EditBox(const char* text = nullptr, int maxLength = -1);

    // The order of the virtual operations below continues the widget's slot
    // table.
    // The widget's Setup, then SetText.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, const char* text, int maxLength);
    // A new text and limit: a negative limit becomes the text's length, or
    // kDefaultMaxLength without a text (or with an empty one); a longer text
    // is cut to the limit. The cursor goes to the end, the selection goes.
    virtual void SetBuffer(const char* text, int maxLength);
    // Lays out the characters from start (from 0 unless focused) in the
    // box and, unless measuring, draws them with the selection and the
    // cursor. Returns the index of the first character not laid out; full
    // tells that the room ran out.
    virtual int DrawText(int start, bool measureOnly, bool* full, BITMAP* canvas);
    // The panel, the visible part of the text and the focus rectangle.
    virtual void DrawEdit(BITMAP* bitmap);
    // The index of the character under the mouse in the text as shown.
    virtual int CharAtMouse();
    // Replaces the text (null: empty) and keeps the limit when maxLength is
    // -1 or the current one, cutting the text to it; any other maxLength
    // goes through SetBuffer. The cursor goes to the end, the selection goes.
    virtual void SetText(const char* text, int maxLength = -1);
    // The number formatted as the label formats it; its length becomes the
    // limit.
    virtual void SetNumber(double value, int width, int decimals);
    virtual void SetNumber(int value, int width);
    virtual const char* GetText();
    virtual int GetInt();
    virtual double GetFloat();

    using Widget::Setup;
    // Places the cursor, held to 0..Length().
    void SetCursor(int index);
    // Selects the characters from..to-1 (held to the text, in order); an
    // empty range ends the selection.
    void SetSelection(int from, int to);
    int GetMaxLength() const { return maxLength; }
    int GetCursor() const { return cursor; }
    int GetSelStart() const { return selStart; }
    int GetSelEnd() const { return selEnd; }
    // The selection flag is set and the range holds a character.
    bool HasSelection() const;
    int Length() const;

    void MsgDraw() override;
    bool MsgChar(int c) override;
    bool MsgUChar(int c) override;
    // Places the cursor; dragging selects.
    void MsgLPress() override;
    // Selects everything.
    void MsgDClick() override;
    bool MsgWantFocus() override;
    // The text-select pointer over the box, the normal one off it.
    void MsgGotMouse() override;
    void MsgLostMouse() override;

protected:
    // TEXT style, PANEL_SUNKEN with its tile sizes, and the got-focus,
    // lost-focus, activate and key samples.
    void ApplySkin() override;

private:
    // The text of one character, "&" doubled for the shortcut-aware drawing.
    std::string Piece(int index) const;
    int CharWidth(int index);
    void Insert(int index, int c);
    void Erase(int from, int to);
    void DeleteSelection();
    void ClearSelection();
    // Backspace (back) or Delete: true when a character went.
    bool EraseKey(bool back);
    void HomeEnd(bool end, bool shift);
    void Step(int direction, bool shift);
    // Where the text is shown from while the box has the focus: the cursor
    // stays in sight.
    int VisibleStart();

    std::string buffer;
    int maxLength = kDefaultMaxLength;
    int cursor = 0;
    int scroll = 0;
    int selStart = 0;
    int selEnd = 0;
    // The first character shown at the last drawing, for hit-testing.
    int shownFrom = 0;
};

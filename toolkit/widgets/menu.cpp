/*
 * Builds menu item arrays and runs menus on a dialog's canvas: a bar widget, pop-ups and nested
 * submenus. MenuList keeps its items in an array that always ends in an entry with a null text.
 * Each open level goes through RunMenu, which lays it out, saves the canvas under it, adds a shade
 * layer and loops over mouse and keys until an item is chosen or the level is left. A submenu is a
 * recursive RunMenu with the opening level as its parent. On the way out each level restores its
 * pixels, and a chosen id climbs through the parent layouts until the top level forwards it.
 */
#include "toolkit/widgets/menu.h"

#include "toolkit/core/dialog.h"
#include "toolkit/core/dialog_engine.h"
#include "toolkit/runtime/error.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/font.h"

#include <algorithm>
#include <memory>

namespace {

// Layout: a bar item is its text plus this much; a pop-up is its widest
// text plus this much, plus the widest right-aligned part and its gap, plus
// the column of the submenu arrows. The frame takes one pixel on each side.
constexpr int kBarItemPadding = 16;
constexpr int kPopupTextPadding = 20;
constexpr int kRightPartGap = 16;
constexpr int kArrowColumn = 22;
constexpr int kFrame = 1;
constexpr int kFrameSize = 2 * kFrame;
// Without a skin item height: the font height plus this.
constexpr int kItemHeightOverFont = 4;
// Text positions inside an item: from the left in a bar and in a pop-up,
// and the right margin of the right-aligned part.
constexpr int kBarTextX = 4;
constexpr int kPopupTextX = 16;
constexpr int kRightPartMargin = 4;
constexpr int kTextTop = 1;

// Rows of MENU_BUTTON (bar items) and MENU_ITEM (pop-up items).
constexpr int kButtonRows = 2;
constexpr int kButtonNormalRow = 0;
constexpr int kButtonSelectedRow = 1;
constexpr int kItemRows = 7;
constexpr int kItemNormalRow = 0;
constexpr int kItemSelectedRow = 1;
constexpr int kItemSeparatorRow = 2;
constexpr int kItemSubmenuRow = 3;
constexpr int kItemSubmenuSelectedRow = 4;
constexpr int kItemCheckedRow = 5;
constexpr int kItemCheckedSelectedRow = 6;

// Where a submenu opens: below a bar item, beside a pop-up item (at two
// thirds of the pop-up's width, a quarter item down).
constexpr int kBarSubmenuDx = 6;
constexpr int kBarSubmenuDy = 3;
constexpr int kPopupSubmenuNum = 2;
constexpr int kPopupSubmenuDen = 3;
constexpr int kPopupSubmenuItemDiv = 4;
constexpr int kPopupSubmenuDy = 2;

// RunMenu results besides an item index.
constexpr int kNone = -1;
constexpr int kBackToParent = -2;  // the mouse went back to a parent menu's item
constexpr int kNoBuffer = 1;       // the dialog does not run

// Allegro's readkey packs the scancode in the high byte and the ASCII character in the low byte;
// these helpers split and build such values.
constexpr int kCharMask = 0xFF;
constexpr int kScanShift = 8;
constexpr int kAsciiEscape = 27;
constexpr char kTab = '\t';

int KeyChar(int key)
{
    return key & kCharMask;
}
int KeyScan(int key)
{
    return key >> kScanShift;
}
int ScanKey(int scan)
{
    return scan << kScanShift;
}

// A null or empty text is a separator: selection skips it, a pop-up draws the separator row, and a
// bar leaves a gap.
bool IsSeparator(const MenuItem& item)
{
    return !item.text || !*item.text;
}

int ArraySize(const MenuItem* items)
{
    int n = 0;
    // Counts entries up to the one with a null text, which ends every item array; a null array
    // counts as empty.
    if (items)
        while (items[n].text) ++n;
    return n;
}

// The parts of an item text before and after its first tab.
struct TextParts {
    std::string left, right;
};
TextParts SplitAtTab(const char* text)
{
    const std::string all = text ? text : "";
    const std::string::size_type tab = all.find(kTab);
    // Only the first tab splits, so "Save\tCtrl+S" gives "Save" and "Ctrl+S"; a text without a tab
    // is all left part.
    if (tab == std::string::npos) return {all, std::string()};
    return {all.substr(0, tab), all.substr(tab + 1)};
}

// The next item with a text from sel in direction dir, wrapping; sel itself
// when there is none.
int NextItem(const MenuLayout& layout, int sel, int dir)
{
    const int n = layout.size;
    // With no selection the walk starts just outside the ends, so moving forward finds the first
    // item and moving back finds the last.
    const int start = sel >= 0 ? sel : (dir > 0 ? -1 : n);
    for (int step = 1; step <= n; ++step) {
        // The double modulo keeps negative values in 0..n-1. With n 4, sel 0 and dir -1, the first
        // candidate is (-1 % 4 + 4) % 4 = 3.
        const int i = ((start + dir * step) % n + n) % n;
        if (!IsSeparator(layout.items[i])) return i;
    }
    return sel;
}

// Marks the screen area an open menu level covers, so that the dialog's own
// updates go around it. It is never run and draws nothing.
class MenuShade : public Dialog {
public:
    MenuShade(Dialog* owner, const MenuLayout& layout) : Dialog(0)
    {
        SetRect(layout.x, layout.y, layout.w, layout.h);
        GetEntry()->dp2 = owner;
    }
    void MsgDraw() override {}
};

}  // namespace

// ---------------------------------------------------------------- MenuList

MenuList::MenuList()
{
    // The list starts as the terminator alone. Append overwrites it and pushes a new one, so the
    // array stays null-ended.
    items.push_back(MenuItem{nullptr, nullptr, 0, kNone});
}

MenuList::~MenuList() = default;

void MenuList::Append(const char* text, const MenuList* sub, int id)
{
    // A null text is kept as an empty one, which makes the item a separator.
    texts.emplace_back(text ? text : "");
    MenuItem item{texts.back().c_str(), nullptr, 0, id};
    if (sub) {
        // child points into sub's array as it is now. ChildItems reads through submenu first, so
        // it also sees items added to sub later.
        item.child = const_cast<MenuItem*>(sub->Items());
        item.submenu = sub;
    }
    items.back() = item;
    items.push_back(MenuItem{nullptr, nullptr, 0, kNone});
}

void MenuList::AddItem(const char* text, int id)
{
    Append(text, nullptr, id);
}

void MenuList::AddSubmenu(const char* text, MenuList* sub)
{
    Append(text, sub, kNone);
}

MenuItem* MenuList::At(int i)
{
    return i >= 0 && i < Count() ? &items[i] : nullptr;
}

void MenuList::EnableItem(int i)
{
    if (MenuItem* item = At(i)) item->flags &= ~D_DISABLED;
}

void MenuList::DisableItem(int i)
{
    if (MenuItem* item = At(i)) item->flags |= D_DISABLED;
}

void MenuList::CheckItem(int i)
{
    if (MenuItem* item = At(i)) item->flags |= D_SELECTED;
}

void MenuList::UncheckItem(int i)
{
    if (MenuItem* item = At(i)) item->flags &= ~D_SELECTED;
}

int MenuList::IsItemDisabled(int i)
{
    const MenuItem* item = At(i);
    // Returns the D_DISABLED bit itself rather than 1; an index out of range gives 0.
    return item ? item->flags & D_DISABLED : 0;
}

int MenuList::IsItemChecked(int i)
{
    const MenuItem* item = At(i);
    return item ? item->flags & D_SELECTED : 0;
}

// -------------------------------------------------------------- shortcuts

bool Menu::ItemHasShortcut(int key, const char* text)
{
    const int c = KeyChar(key);
    if (c == 0 || !text) return false;
    // Compares the character marked with '&' in the text, ignoring case, with the key's ASCII
    // byte. A key with no character never matches.
    const int marked = HotkeyChar(text);
    return marked != 0 && utolower(marked) == utolower(c);
}

int Menu::MenuAltKey(int key, const MenuItem* items)
{
    // Only keys that carry no character, such as Alt with a letter, are translated. KEY_A..KEY_Z
    // serve as a fallback when the keyboard map gives no character.
    if (KeyChar(key) != 0 || !items) return 0;
    const int scan = KeyScan(key);
    int ch = scancode_to_ascii(scan);
    if (ch == 0 && scan >= KEY_A && scan <= KEY_Z) ch = 'a' + (scan - KEY_A);
    if (ch == 0) return 0;
    // The letter is returned only when some item has it as its shortcut, so an Alt key the menu
    // does not use gives 0.
    for (int i = 0; items[i].text; ++i)
        if (ItemHasShortcut(ch, items[i].text)) return ch;
    return 0;
}

const MenuItem* Menu::ChildItems(const MenuItem& item)
{
    const MenuItem* child = item.submenu ? item.submenu->Items() : item.child;
    // An empty child array counts as no submenu, so such an item neither shows an arrow nor opens.
    return ArraySize(child) > 0 ? child : nullptr;
}

// ------------------------------------------------------------------ widget

Menu::Menu()
{
    Menu::ApplySkin();
}

Menu::Menu(MenuList* items) : list(items)
{
    Menu::ApplySkin();
}

MenuItem* Menu::Items() const
{
    return list ? list->Items() : nullptr;
}

void Menu::SetItems(MenuList* items)
{
    list = items;
    MarkDirty();
}

void Menu::SetMenuBitmaps(int back, int button, int item)
{
    backBitmap = back;
    buttonBitmap = button;
    itemBitmap = item;
}

void Menu::ApplySkin()
{
    const Skin* s = GetSkin();
    // Without a skin nothing is taken, and the fields keep their defaults.
    if (!s) return;
    TakeTextStyle(TC_MENU);
    SetBackColor(-1);
    SetMenuBitmaps(SKIN_MENU_BACK, SKIN_MENU_BUTTON, SKIN_MENU_ITEM);
    backThickX = s->thickX[SKIN_MENU_BACK];
    backThickY = s->thickY[SKIN_MENU_BACK];
    buttonThickX = s->thickX[SKIN_MENU_BUTTON];
    buttonThickY = s->thickY[SKIN_MENU_BUTTON];
    itemThickX = s->thickX[SKIN_MENU_ITEM];
    itemThickY = s->thickY[SKIN_MENU_ITEM];
    // A menuHeight of -1 leaves ItemHeight to derive the height from the font.
    itemHeight = s->menuHeight;
    animationType = s->menuAnimationType;
    SetWantsFocus(true);
    for (int event : {SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_ACTIVATE, SAMPLE_OPEN}) SetSample(event, event);
}

// Without a skin there is no font: such a menu measures nothing and never opens.
int Menu::ItemHeight()
{
    // With a 12-pixel font and no skin height, an item is 16 pixels high.
    if (itemHeight != -1) return itemHeight;
    const Font* font = GetFont(TS_NORMAL);
    return (font ? font->TextHeight() : 0) + kItemHeightOverFont;
}

int Menu::TextWidth(const std::string& text)
{
    const Font* font = GetFont(TS_NORMAL);
    return text.empty() || !font ? 0 : HotkeyTextWidth(text.c_str(), font);
}

int Menu::RoomW() const
{
    const BITMAP* buffer = GetCanvas();
    return buffer ? buffer->w : SCREEN_W;
}

int Menu::RoomH() const
{
    const BITMAP* buffer = GetCanvas();
    return buffer ? buffer->h : SCREEN_H;
}

void Menu::MsgStart()
{
    // The layout's frame lies one pixel outside the widget, and the widget's size is the minimum.
    // Resizing to the layout minus the frame then grows the widget to what its items need, unless
    // the buffer cuts it.
    LayoutMenu(barLayout, Items(), nullptr, true, GetX() - kFrame, GetY() - kFrame, GetW() + kFrameSize,
               GetH() + kFrameSize);
    SetSize(barLayout.w - kFrameSize, barLayout.h - kFrameSize);
}

void Menu::MsgDraw()
{
    // The bar is laid out again at each draw, so changes to the items or the rectangle are picked
    // up. A bar is always revealed at once, whatever barDrawn says.
    if (GetCanvas() && backBitmap >= 0 && buttonBitmap >= 0 && itemBitmap >= 0) {
        LayoutMenu(barLayout, Items(), nullptr, true, GetX() - kFrame, GetY() - kFrame, GetW() + kFrameSize,
                   GetH() + kFrameSize);
        barDrawn = false;
        DrawMenu(barLayout);
    }
}

void Menu::MsgClick()
{
    RunMenu(barLayout, Items(), nullptr, true, GetX() - kFrame, GetY() - kFrame, false, GetW() + kFrameSize,
            GetH() + kFrameSize);
    Dialog* dialog = GetParent();
    if (!dialog) return;
    while (MouseButtons()) dialog->Idle();
}

bool Menu::MsgXChar(int c)
{
    const int k = MenuAltKey(c, Items());
    if (k == 0) return false;
    // The letter goes into the key buffer and MsgClick starts the bar's loop. That loop's ReadKey
    // takes the letter, and ShortcutKey picks and opens the matching item.
    simulate_keypress(k);
    MsgClick();
    return true;
}

void Menu::MsgGotMouse()
{
    MsgClick();
}

int Menu::PopupMenu(int x, int y)
{
    MenuLayout layout;
    // Returns RunMenu's result: the chosen index, kNone, or kNoBuffer when the menu cannot run.
    return RunMenu(layout, Items(), nullptr, false, x, y, true, 0, 0);
}

void Menu::ShowRectNoClip(int x1, int y1, int x2, int y2)
{
    if (Dialog* dialog = GetParent()) dialog->QueueRect(x1, y1, x2, y2, REVEAL_IMMEDIATE, 1, true);
}

void Menu::ShowSelfNoClip()
{
    ShowRectNoClip(GetX(), GetY(), GetX2(), GetY2());
}

// ------------------------------------------------------------------ layout

void Menu::LayoutMenu(MenuLayout& layout, MenuItem* items, MenuLayout* parent, bool bar, int x, int y, int minW,
                      int minH)
{
    const int hi = ItemHeight();
    layout.items = items;
    layout.parent = parent;
    layout.bar = bar;
    layout.x = x;
    layout.y = y;
    layout.w = kFrameSize;
    // A bar is one item high. A pop-up grows by one item height per entry in the loop below.
    layout.h = bar ? hi + kFrameSize : kFrameSize;
    layout.sel = kNone;
    layout.id = kNone;
    layout.size = ArraySize(items);

    bool arrows = false;
    int widestRight = 0;
    for (int i = 0; i < layout.size; ++i) {
        const MenuItem& item = items[i];
        if (!bar && ChildItems(item)) arrows = true;
        const TextParts parts = SplitAtTab(item.text);
        const int left = TextWidth(parts.left);
        widestRight = std::max(widestRight, TextWidth(parts.right));
        if (bar) {
            // A bar's items sit side by side. A pop-up is as wide as its widest left part plus
            // padding.
            layout.w += left + kBarItemPadding;
        } else {
            layout.h += hi;
            layout.w = std::max(layout.w, left + kPopupTextPadding);
        }
    }
    // Example: a pop-up holds "Open\tCtrl+O" (left part 30 wide, right part 40) and a submenu item
    // 40 wide, with item height 12. Then w = max(2, 50, 60) = 60, plus 40 + 16 = 116, plus 22 for
    // the arrows = 138; h = 2 + 2*12 = 26.
    if (widestRight > 0) layout.w += widestRight + kRightPartGap;
    if (arrows) layout.w += kArrowColumn;
    layout.w = std::max(layout.w, minW);
    layout.h = std::max(layout.h, minH);
    // A menu larger than the dialog's buffer could never be shown whole: it
    // is cut to the buffer. A pop-up keeps room for its saved edge column and
    // row; a bar may reach one pixel past the edges, as a full-width bar does.
    const int maxW = bar ? RoomW() + kFrame - x : RoomW() - 1;
    const int maxH = bar ? RoomH() + kFrame - y : RoomH() - 1;
    layout.w = std::max(kFrameSize, std::min(layout.w, maxW));
    layout.h = std::max(kFrameSize, std::min(layout.h, maxH));
}

Menu::ItemBox Menu::ItemRect(const MenuLayout& layout, int i)
{
    const int hi = ItemHeight();
    // Pop-up rows are stacked under the frame, each as wide as the pop-up minus the frame.
    if (!layout.bar) return {layout.x + kFrame, layout.y + kFrame + i * hi, layout.w - kFrameSize, hi};
    int x = layout.x + kFrame;
    // A bar item's x is the sum of the widths of the items before it, measured as LayoutMenu
    // measures them. An index past the end gets the bare padding width.
    for (int j = 0; j < i && j < layout.size; ++j)
        x += TextWidth(SplitAtTab(layout.items[j].text).left) + kBarItemPadding;
    const int text = i >= 0 && i < layout.size ? TextWidth(SplitAtTab(layout.items[i].text).left) : 0;
    return {x, layout.y + kFrame, text + kBarItemPadding, hi};
}

int Menu::ItemUnderMouse(const MenuLayout& layout)
{
    const int mx = MouseXInDialog();
    const int my = MouseYInDialog();
    for (int i = 0; i < layout.size; ++i) {
        const ItemBox r = ItemRect(layout, i);
        // A separator under the mouse counts as no item, so hovering it clears the selection.
        if (mx >= r.x && mx < r.x + r.w && my >= r.y && my < r.y + r.h) return IsSeparator(layout.items[i]) ? kNone : i;
    }
    return kNone;
}

bool Menu::MouseInMenu(const MenuLayout& layout) const
{
    const int mx = MouseXInDialog();
    const int my = MouseYInDialog();
    return mx >= layout.x && mx < layout.x + layout.w && my >= layout.y && my < layout.y + layout.h;
}

bool Menu::MouseInParentMenu(const MenuLayout& layout)
{
    // Walks every ancestor level. The item already selected there is the one whose submenu is
    // open, so the mouse over it does not count.
    for (const MenuLayout* p = layout.parent; p; p = p->parent) {
        const int m = ItemUnderMouse(*p);
        if (m >= 0 && m != p->sel) return true;
    }
    return false;
}

// ----------------------------------------------------------------- drawing

void Menu::DrawMenuItem(const MenuLayout& layout, int i)
{
    BITMAP* canvas = GetCanvas();
    BITMAP* button = GetSkin() ? GetSkin()->GetBitmap(buttonBitmap) : nullptr;
    BITMAP* itemPicture = GetSkin() ? GetSkin()->GetBitmap(itemBitmap) : nullptr;
    if (!canvas || !button || !itemPicture) return;
    const MenuItem& item = layout.items[i];
    const bool selected = i == layout.sel;
    const bool disabled = item.flags & D_DISABLED;
    const ItemBox r = ItemRect(layout, i);

    if (IsSeparator(item)) {
        // A bar shows a separator as a gap.
        if (!layout.bar)
            DrawTiledTransparent(itemPicture, canvas, 0, kItemSeparatorRow, r.x, r.y, r.w, r.h, 1, kItemRows,
                                 itemThickX, itemThickY);
        return;
    }
    if (layout.bar) {
        DrawTiledTransparent(button, canvas, 0, selected ? kButtonSelectedRow : kButtonNormalRow, r.x, r.y, r.w, r.h, 1,
                             kButtonRows, buttonThickX, buttonThickY);
    } else {
        const bool child = ChildItems(item) != nullptr;
        const bool checked = item.flags & D_SELECTED;
        int row = child ? kItemSubmenuRow : checked ? kItemCheckedRow : kItemNormalRow;
        // The row follows the item's kind (submenu before checked before plain) and moves to its
        // selected variant when the item is highlighted.
        if (selected) row = child ? kItemSubmenuSelectedRow : checked ? kItemCheckedSelectedRow : kItemSelectedRow;
        DrawTiledTransparent(itemPicture, canvas, 0, row, r.x, r.y, r.w, r.h, 1, kItemRows, itemThickX, itemThickY);
    }

    // The font follows selection first, while the colours follow disabling first, so a selected
    // disabled item uses the selected font in disabled colours. Selected colours are TS_SELECTED
    // in a bar and TS_FOCUSED in a pop-up.
    const int fontState = selected ? TS_SELECTED : disabled ? TS_DISABLED : TS_NORMAL;
    const int colorState = disabled ? TS_DISABLED : !selected ? TS_NORMAL : layout.bar ? TS_SELECTED : TS_FOCUSED;
    const Font* font = GetFont(fontState);
    int textY = r.y + kTextTop;
    // With a skin item height, the text is centred vertically: h 20 with a 12-pixel font gives
    // textY = y + 1 + 3.
    if (itemHeight != -1) textY += (r.h - font->TextHeight()) / 2 - 1;
    const TextParts parts = SplitAtTab(item.text);
    const int color = GetTextColor(colorState);
    const int shadow = GetShadowColor(colorState);
    DrawHotkeyText(canvas, font, parts.left.c_str(), r.x + (layout.bar ? kBarTextX : kPopupTextX), textY, color, shadow,
                   GetBackColor(), false);
    if (!parts.right.empty()) {
        const int width = HotkeyTextWidth(parts.right.c_str(), font);
        DrawHotkeyText(canvas, font, parts.right.c_str(), r.x + r.w - width - kRightPartMargin, textY, color, shadow,
                       GetBackColor(), false);
    }
}

void Menu::DrawMenu(const MenuLayout& layout)
{
    BITMAP* canvas = GetCanvas();
    BITMAP* back = GetSkin() ? GetSkin()->GetBitmap(backBitmap) : nullptr;
    if (!canvas) return;
    if (back)
        DrawTiledTransparent(back, canvas, 0, 0, layout.x, layout.y, layout.w, layout.h, 1, 1, backThickX, backThickY);
    Dialog* dialog = GetParent();
    const int x2 = layout.x + layout.w;
    const int y2 = layout.y + layout.h;
    // A bar, or a level already drawn once, is revealed at once. The first draw of a pop-up plays
    // the open sound and reveals it with the skin's animation. Setting barDrawn afterwards keeps
    // later redraws on selection changes from animating again.
    if (layout.bar || barDrawn) {
        dialog->QueueRect(layout.x, layout.y, x2, y2, REVEAL_IMMEDIATE, 1, true);
    } else {
        PlaySample(SAMPLE_OPEN);
        dialog->QueueRect(layout.x, layout.y, x2, y2, animationType, GetSkin() ? GetSkin()->menuAnimationLength : 1,
                          true);
    }
    for (int i = 0; i < layout.size; ++i) DrawMenuItem(layout, i);
    barDrawn = true;
}

// ---------------------------------------------------------------- the loop

// The state of one open level's loop.
struct Menu::Run {
    MenuLayout& layout;
    int depth;
    // sel is the highlighted item and mouseSel the item under the mouse at the last check; they
    // differ after keys move the selection.
    int sel = kNone;
    int mouseSel = kNone;
    // Set when a button went down inside this level, or was held when it opened; its release
    // chooses the item under the mouse.
    bool pressed = false;
    bool autoOpen = false;  // the mouse moved: hovering may open a submenu
    bool cameBack = false;  // a submenu was just left for an item of this menu
    bool leave = false;
    bool first = true;
    // An item index to open or choose, or kNone or kBackToParent when leaving without a choice.
    int ret = kNone;
};

void Menu::ResetClock()
{
    // The clock measures how long the selection has stayed put, for AutoOpen's menuDelay.
    clockStart = DialogEngine::guiClockCounter;
}

int Menu::ClockElapsed() const
{
    return DialogEngine::guiClockCounter - clockStart;
}

void Menu::KeepOnScreen(MenuLayout& layout)
{
    // Pulls the layout back so its right and bottom edges, plus the extra saved column and row,
    // stay on the buffer. On a 640-wide buffer, a 100-wide pop-up at x 600 moves to x 539.
    if (layout.x + layout.w > RoomW() - 1) layout.x = RoomW() - layout.w - 1;
    if (layout.x < 0) layout.x = 0;
    if (layout.y + layout.h > RoomH() - 1) layout.y = RoomH() - layout.h - 1;
    if (layout.y < 0) layout.y = 0;
}

bool Menu::Choosable(const Run& run, int i) const
{
    if (i < 0 || i >= run.layout.size) return false;
    const MenuItem& item = run.layout.items[i];
    if (item.flags & D_DISABLED) return false;
    // A submenu opens only while the levels stay within the limit, and an
    // item whose submenu is empty has nothing to offer.
    if (item.child || item.submenu) return ChildItems(item) && run.depth + 1 <= kMaxDepth;
    return true;
}

void Menu::TrackMouse(Run& run)
{
    const int m = ItemUnderMouse(run.layout);
    // The selection follows the mouse while a button is held or when the mouse reaches another
    // item. A still mouse leaves a keyboard selection alone.
    if (MouseButtons() || m != run.mouseSel) {
        run.sel = run.mouseSel = m;
        run.autoOpen = true;
    }
}

void Menu::ButtonDown(Run& run)
{
    // A press outside this level leaves it when the press lands on another item of a parent level,
    // or when no press began inside. Dragging out of a press that began inside keeps the level
    // open.
    if (!MouseInMenu(run.layout) && (MouseInParentMenu(run.layout) || !run.pressed)) {
        run.leave = true;
        return;
    }
    // Pressing on a submenu item opens it at once rather than on release.
    if (run.sel >= 0 && ChildItems(run.layout.items[run.sel])) run.ret = run.sel;
    run.pressed = true;
    clear_keybuf();
}

void Menu::MoveKey(Run& run, int scan)
{
    MenuLayout& layout = run.layout;
    const bool popup = !layout.bar;
    const bool submenu = layout.parent != nullptr;
    const bool underBar = submenu && layout.parent->bar;
    const bool hasChild = run.sel >= 0 && ChildItems(layout.items[run.sel]);
    // Left in a submenu always leaves it. Right leaves only a bar's own pop-up, and only on an
    // item without a submenu. Otherwise Left in a bar or Up in a pop-up moves back, Right in a
    // pop-up or Down in a bar opens the selected submenu, and Right in a bar or Down in a pop-up
    // moves on. Other keys change nothing.
    if (scan == KEY_LEFT && submenu) {
        // Back to the bar's previous menu, opened.
        if (underBar) {
            // These keys wait in the buffer for the bar's loop, which reads Left to move back and
            // Down to open. A waiting key also keeps the bar's loop from ending.
            simulate_keypress(ScanKey(KEY_LEFT));
            simulate_keypress(ScanKey(KEY_DOWN));
        }
        run.ret = kNone;
        run.leave = true;
    } else if (scan == KEY_RIGHT && underBar && !hasChild) {
        // On to the bar's next menu, opened.
        simulate_keypress(ScanKey(KEY_RIGHT));
        simulate_keypress(ScanKey(KEY_DOWN));
        run.ret = kNone;
        run.leave = true;
    } else if ((scan == KEY_LEFT && layout.bar) || (scan == KEY_UP && popup)) {
        run.sel = NextItem(layout, run.sel, -1);
    } else if (((scan == KEY_RIGHT && popup) || (scan == KEY_DOWN && layout.bar)) && hasChild) {
        run.ret = run.sel;
    } else if ((scan == KEY_RIGHT && layout.bar) || (scan == KEY_DOWN && popup)) {
        run.sel = NextItem(layout, run.sel, 1);
    }
}

void Menu::ShortcutKey(Run& run, int key)
{
    MenuLayout& layout = run.layout;
    const bool topLevel = layout.parent == nullptr;
    int k = key;
    if (topLevel && KeyChar(key) == 0) k = MenuAltKey(key, layout.items);
    for (int i = 0; i < layout.size; ++i) {
        if (ItemHasShortcut(k, layout.items[i].text)) {
            // A matching item is selected and chosen; OpenChosen then opens its submenu or ends
            // the loop with it.
            run.sel = run.ret = i;
            return;
        }
    }
    if (topLevel) return;
    // An Alt shortcut of the top-level menu: close the levels up to it and
    // let it take the key.
    const MenuLayout* top = &layout;
    int between = 0;
    // between counts the levels strictly between this one and the top. With bar > A > B open, B
    // finds between 1 and pushes one Escape, which closes A once B has left. It then pushes the
    // key, which the bar's loop reads as its Alt shortcut.
    while (top->parent) {
        top = top->parent;
        if (top->parent) ++between;
    }
    if (MenuAltKey(key, top->items) == 0) return;
    for (int i = 0; i < between; ++i) simulate_keypress(ScanKey(KEY_ESC) | kAsciiEscape);
    simulate_keypress(key);
    run.ret = kNone;
    run.leave = true;
}

void Menu::ReadKey(Run& run)
{
    ResetClock();
    // Typing stops hovering from opening submenus until the mouse moves again.
    run.autoOpen = false;
    const int key = readkey();
    const int scan = KeyScan(key);
    if (scan == KEY_ESC || KeyChar(key) == kAsciiEscape) {
        run.ret = kNone;
        run.leave = true;
        return;
    }
    switch (scan) {
    case KEY_ENTER:
    case KEY_ENTER_PAD:
    case KEY_SPACE:
        // Enter or Space with nothing selected is ignored.
        if (run.sel >= 0) run.ret = run.sel;
        return;
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_UP:
    case KEY_DOWN: MoveKey(run, scan); return;
    default: ShortcutKey(run, key); return;
    }
}

void Menu::Redraw(Run& run)
{
    // DrawMenuItem highlights layout.sel, so the run's selection is copied there first.
    run.layout.sel = run.sel;
    DrawMenu(run.layout);
}

void Menu::AutoOpen(Run& run)
{
    const Skin* s = GetSkin();
    // Works only after the mouse has moved and with a skin; a negative menuDelay turns hover
    // opening off.
    if (!run.autoOpen || !s || s->menuDelay < 0) return;
    // If the mouse left this level for another item of a parent level, this level is left so the
    // parent can select that item.
    if (!MouseInMenu(run.layout) && MouseInParentMenu(run.layout)) {
        run.ret = kBackToParent;
        run.leave = true;
        return;
    }
    const int m = ItemUnderMouse(run.layout);
    if (m >= 0 && ChildItems(run.layout.items[m])) {
        if (!run.layout.bar) {
            // A pop-up opens a hovered submenu once the mouse has rested there longer than
            // menuDelay ticks. The clock restarts at each change of selection.
            if (ClockElapsed() > s->menuDelay) run.ret = m;
        } else if (run.cameBack) {
            ResetClock();
            run.ret = m;
        }
    }
    run.cameBack = false;
}

void Menu::OpenChosen(Run& run)
{
    // Choices that are disabled, out of range or too deep are dropped, and the loop goes on.
    if (!Choosable(run, run.ret)) {
        run.ret = kNone;
        return;
    }
    MenuLayout& layout = run.layout;
    const MenuItem& item = layout.items[run.ret];
    const MenuItem* child = ChildItems(item);
    // A leaf item keeps ret, which ends this level's loop with the choice.
    if (!child) return;
    const int hi = ItemHeight();
    int x, y;
    if (layout.bar) {
        const ItemBox r = ItemRect(layout, run.ret);
        x = r.x + kBarSubmenuDx;
        y = r.y + hi + kBarSubmenuDy;
    } else {
        // Example: for a pop-up at (100, 50), 120 wide, with item height 12, item 2 opens its
        // submenu at x 100 + 80 = 180, y 50 + 24 + 3 + 2 = 79.
        x = layout.x + kPopupSubmenuNum * layout.w / kPopupSubmenuDen;
        y = layout.y + hi * run.ret + hi / kPopupSubmenuItemDiv + kPopupSubmenuDy;
    }
    MenuLayout sub;
    // Submenus are always kept on the buffer, also those of a bar.
    const int r = RunMenu(sub, const_cast<MenuItem*>(child), &layout, false, x, y, true, 0, 0);
    // A choice made deeper down ends this level too, with ret still naming the item that led to
    // it.
    if (r >= 0) return;
    // Otherwise the level goes on with nothing pressed. After kBackToParent it selects the item
    // the mouse came back to, and on a bar AutoOpen may then open it.
    run.ret = kNone;
    run.pressed = false;
    run.mouseSel = ItemUnderMouse(layout);
    if (r == kBackToParent) {
        run.sel = run.mouseSel;
        Redraw(run);
        ResetClock();
        run.cameBack = true;
    }
}

int Menu::RunMenu(MenuLayout& layout, MenuItem* items, MenuLayout* parent, bool bar, int x, int y, bool reposition,
                  int minW, int minH)
{
    Dialog* dialog = GetParent();
    BITMAP* canvas = GetCanvas();
    if (!dialog || !canvas || !GetSkin()) return kNoBuffer;
    // A pop-up with nothing in it is not shown.
    if (!bar && ArraySize(items) == 0) return kNone;

    LayoutMenu(layout, items, parent, bar, x, y, minW, minH);
    if (reposition) KeepOnScreen(layout);

    const auto shade = std::make_unique<MenuShade>(dialog, layout);
    dialog->AddLayer(shade.get());
    // One extra column and row are saved and restored, which is why LayoutMenu and KeepOnScreen
    // keep pop-ups one pixel short of the buffer's edges.
    BitmapPtr saved(Checked(create_bitmap(layout.w + 1, layout.h + 1)));
    blit(canvas, saved.get(), layout.x, layout.y, 0, 0, layout.w + 1, layout.h + 1);

    int depth = 0;
    for (const MenuLayout* p = parent; p; p = p->parent) ++depth;
    Run run{layout, depth};
    run.sel = run.mouseSel = ItemUnderMouse(layout);
    // A button already held when the level opens counts as a press, so releasing it over an item
    // chooses that item.
    run.pressed = MouseButtons() != 0;
    ResetClock();
    barDrawn = false;
    // openMenu points at the innermost open level and goes back to the outer one when this level
    // ends.
    MenuLayout* const outer = openMenu;
    openMenu = &layout;

    // The loop runs until an item index is chosen or the level is left. A bar's loop also ends
    // once the mouse is off the bar with no button held and no key waiting.
    do {
        dialog->Idle();
        const int old = run.sel;
        TrackMouse(run);
        if (MouseButtons()) {
            ButtonDown(run);
        } else {
            if (run.pressed) {
                // On release, the item under the mouse is chosen, or kNone when the mouse is off
                // every item.
                run.ret = run.sel;
                run.pressed = false;
            }
            if (keypressed()) ReadKey(run);
        }
        if (run.leave) break;
        // The first pass draws the level. Later passes redraw, play the focus sound and restart
        // the hover clock only when the selection moved.
        if (run.first || run.sel != old) {
            PlaySample(SAMPLE_GOTFOCUS);
            ResetClock();
            Redraw(run);
            run.first = false;
        }
        AutoOpen(run);
        if (run.leave) break;
        if (run.ret >= 0) OpenChosen(run);
    } while (run.ret < 0 && (!bar || MouseButtons() || keypressed() || MouseInMenu(layout)));

    openMenu = outer;
    dialog->RemoveLayer(shade.get());
    const int ret = run.ret;
    // The innermost level takes the id from its own item, and outer levels keep the id their
    // submenu passed up. For example, choosing id 42 in B under A under the bar sets B.id, A.id
    // and then bar.id to 42, and the bar forwards 42.
    if (ret >= 0 && layout.id == kNone) layout.id = items[ret].id;

    PlaySample(SAMPLE_LOSTFOCUS);
    // The saved pixels go back before the area is shown and the dialog's layers are redrawn over
    // it.
    blit(saved.get(), canvas, 0, 0, layout.x, layout.y, layout.w + 1, layout.h + 1);
    saved.reset();
    ShowRectNoClip(layout.x, layout.y, layout.x + layout.w + 1, layout.y + layout.h + 1);
    dialog->StepUpdate();
    dialog->RedrawLayers(layout.x, layout.y, layout.x + layout.w + 1, layout.y + layout.h + 1, nullptr);

    if (ret >= 0) {
        if (parent) {
            parent->id = layout.id;
        } else {
            // Only the top level plays the activate sound and forwards the chosen id.
            PlaySample(SAMPLE_ACTIVATE);
            Forward(layout.id, 0);
        }
    }
    return ret;
}

#pragma once

#include "toolkit/core/widget.h"

#include <deque>
#include <string>
#include <vector>

class MenuList;

// One item of a menu, in an array ended by an item whose text is null.
// "&" before a character marks its shortcut letter, a tab separates a part
// drawn right-aligned, and an empty text is a separator.
struct MenuItem {
    const char* text;  // not copied: a raw array's texts must outlive the menu
    MenuItem* child;   // item array of a submenu, or null
    int flags;         // D_SELECTED: checked; D_DISABLED: greyed, not choosable
    int id;            // reported when the item is chosen; -1 for submenu items
    // The submenu as a list, when it was attached with AddSubmenu: the menu
    // shows the list's items of the moment, so a submenu extended after it
    // was attached shows its new items (and never an array the list freed).
    const MenuList* submenu = nullptr;
};

// The items of one menu. Texts are copied, so callers may pass temporaries.
// A submenu list must outlive the lists and menus it is attached to.
class MenuList {
public:
    MenuList();
    MenuList(const MenuList&) = delete;
    MenuList& operator=(const MenuList&) = delete;

    virtual ~MenuList();
    // A null text is taken as an empty one: a separator.
    virtual void AddItem(const char* text, int id);
    virtual void AddSubmenu(const char* text, MenuList* sub);
    // Item indices outside the list are ignored (and read as 0).
    virtual void EnableItem(int i);
    virtual void DisableItem(int i);
    virtual void CheckItem(int i);
    virtual void UncheckItem(int i);
    virtual int IsItemDisabled(int i);
    virtual int IsItemChecked(int i);

    // The item array, ended by the terminator (null text, null child, id -1).
    // It moves when an item is added.
    MenuItem* Items() { return items.data(); }
    const MenuItem* Items() const { return items.data(); }
    int Count() const { return static_cast<int>(items.size()) - 1; }

private:
    void Append(const char* text, const MenuList* sub, int id);
    MenuItem* At(int i);

    std::vector<MenuItem> items;    // always ends with the terminator
    std::deque<std::string> texts;  // the copied texts; a deque never moves them
};

// One open menu level (or the bar), in the holding dialog's buffer coordinates.
struct MenuLayout {
    MenuItem* items = nullptr;
    MenuLayout* parent = nullptr;  // the menu this one was opened from
    bool bar = false;              // a horizontal menu bar
    int size = 0;                  // number of items
    int sel = -1;                  // selected item, -1 for none
    int x = 0, y = 0, w = 0, h = 0;
    int id = -1;  // id of the chosen item, -1 until one is chosen
};

// A menu bar inside a dialog, or a pop-up menu shown at a given place.
// Choosing an item hands its id to the dialog's HandleEvent as the message
// number (ids must not collide with the toolkit's message numbers). An open
// menu runs its own loop and keeps the dialog's timers and animations going
// through the dialog's Idle; each open level covers the dialog as a layer
// and puts back the buffer area it covered when it closes.
class Menu : public Widget {
public:
    // Levels deeper than this (the bar or a pop-up being level 0) do not
    // open: their items read as not choosable.
    static constexpr int kMaxDepth = 16;

    Menu();
    explicit Menu(MenuList* list);

    // Lays the bar out and takes its size.
    void MsgStart() override;
    void MsgDraw() override;
    // Runs the bar, then waits for the mouse buttons to come up.
    void MsgClick() override;
    // Alt and the shortcut letter of a bar item opens that item.
    bool MsgXChar(int c) override;
    // The bar becomes active as soon as the pointer enters it.
    void MsgGotMouse() override;

    virtual void SetMenuBitmaps(int back, int button, int item);
    virtual void SetItems(MenuList* list);
    // Runs the items as a pop-up at (x, y) in the dialog, kept on the
    // dialog's buffer; the index of the chosen top-level item, -1 for none,
    // 1 when the dialog does not run.
    virtual int PopupMenu(int x, int y);
    // Queue a buffer area for the screen at once, over any layers above.
    virtual void ShowRectNoClip(int x1, int y1, int x2, int y2);
    virtual void ShowSelfNoClip();

    // Height of one item: the skin's menu height, or the font height + 4.
    int ItemHeight();
    const MenuLayout& GetBarLayout() const { return barLayout; }
    const MenuItem* GetItems() const { return Items(); }

    // Whether the text's shortcut letter (the one drawn underlined) is the
    // character of a key press (scancode << 8 | character), ignoring case.
    static bool ItemHasShortcut(int key, const char* text);
    // For an Alt combination (character 0): its letter, when an item of the
    // array has it as shortcut; else 0.
    static int MenuAltKey(int key, const MenuItem* items);
    // The item array of an item's submenu, null when it has none or an empty one.
    static const MenuItem* ChildItems(const MenuItem& item);

    // An item's rectangle in the dialog's buffer.
    struct ItemBox {
        int x, y, w, h;
    };
    ItemBox ItemRect(const MenuLayout& layout, int i);
    // The innermost open level while the menu runs, else null.
    const MenuLayout* GetOpenMenu() const { return openMenu; }

protected:
    // The MENU text style, the three menu bitmaps, the item height, the
    // animation and the sounds of the skin.
    void ApplySkin() override;

private:
    struct Run;

    MenuItem* Items() const;
    void LayoutMenu(MenuLayout& layout, MenuItem* items, MenuLayout* parent, bool bar, int x, int y, int minW,
                    int minH);
    int ItemUnderMouse(const MenuLayout& layout);
    bool MouseInMenu(const MenuLayout& layout) const;
    bool MouseInParentMenu(const MenuLayout& layout);
    int TextWidth(const std::string& text);
    // Room for an open menu: the holding dialog's buffer.
    int RoomW() const;
    int RoomH() const;

    void DrawMenuItem(const MenuLayout& layout, int i);
    void DrawMenu(const MenuLayout& layout);

    int RunMenu(MenuLayout& layout, MenuItem* items, MenuLayout* parent, bool bar, int x, int y, bool reposition,
                int minW, int minH);
    void KeepOnScreen(MenuLayout& layout);
    void TrackMouse(Run& run);
    void ButtonDown(Run& run);
    void ReadKey(Run& run);
    void MoveKey(Run& run, int scan);
    void ShortcutKey(Run& run, int key);
    void AutoOpen(Run& run);
    void OpenChosen(Run& run);
    bool Choosable(const Run& run, int i) const;
    void Redraw(Run& run);
    void ResetClock();
    int ClockElapsed() const;

    int backBitmap = -1;
    int buttonBitmap = -1;
    int itemBitmap = -1;
    int backThickX = -1, backThickY = -1;
    int buttonThickX = -1, buttonThickY = -1;
    int itemThickX = -1, itemThickY = -1;
    MenuLayout barLayout;
    int itemHeight = -1;
    bool barDrawn = false;
    int animationType = 0;
    MenuList* list = nullptr;  // the items shown by the bar
    // GUI clock count when the hover delay last started, shared by every
    // open level like one counter.
    int clockStart = 0;
    MenuLayout* openMenu = nullptr;
};

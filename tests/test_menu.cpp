// Menus driven through their own loop: every pass of an open menu calls the
// dialog's Idle, where the test moves the fake mouse, presses keys and adds
// GUI clock ticks, one scripted step per pass.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/dialog_engine.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testenv::DialogRun;
using testenv::FakeInput;
using testenv::mouse;

// Key values as Allegro's readkey gives them: the scancode in the high byte and the character in
// the low byte. Alt combinations and arrows carry a character of 0.
constexpr int kAltF = KEY_F << 8;
constexpr int kAltE = KEY_E << 8;
constexpr int kAltQ = KEY_Q << 8;
constexpr int kDown = KEY_DOWN << 8;
constexpr int kUp = KEY_UP << 8;
constexpr int kLeft = KEY_LEFT << 8;
constexpr int kRight = KEY_RIGHT << 8;
constexpr int kEnter = (KEY_ENTER << 8) | 13;
constexpr int kSpace = (KEY_SPACE << 8) | ' ';
constexpr int kEsc = (KEY_ESC << 8) | 27;
// Relies on KEY_A..KEY_Z being consecutive, so Letter('o') is ((KEY_A + 14) << 8) | 'o'.
int Letter(char c)
{
    return ((KEY_A + (c - 'a')) << 8) | c;
}

// Ids of the test menus.
enum { kNew = 101, kOpen, kLocked = 104, kExit, kRecentA = 201, kRecentB, kCut = 301, kCopy, kPaste };
// Chosen returns this when nothing was reported, and PopupMenu returns the same value when nothing
// is chosen.
constexpr int kNoChoice = -1;

// A dialog that notes the ids its menus report and runs a script, one step
// per Idle call. A script that never lets the menu close is cut short: after
// kRunaway calls every Idle presses Escape with the mouse parked.
class MenuDialog : public Dialog {
public:
    static constexpr int kRunaway = 4000;

    MenuDialog() : Dialog(8) {}
    // Every message is noted before the base dialog handles it. The tests treat the noted value as
    // the id of the chosen item.
    int HandleEvent(Widget* from, int msg, int arg) override
    {
        reported.push_back(msg);
        return Dialog::HandleEvent(from, msg, arg);
    }
    void Idle() override
    {
        // The runaway check comes before the script, so a looping script cannot keep the menu
        // open. Escape is pressed only on an empty buffer, so presses do not pile up. Dialog::Idle
        // still runs on every pass.
        ++idles;
        if (idles > kRunaway) {
            runaway = true;
            mouse = testenv::FakeMouse{};
            if (!keypressed()) simulate_keypress(kEsc);
        } else if (step < script.size()) {
            script[step++]();
        } else if (after) {
            after();
        }
        Dialog::Idle();
    }
    // Resets everything except runaway, so one dialog serves many cases in a loop and a runaway in
    // any of them still fails TearDown. clear_keybuf drops keys left by the previous case.
    void Script(std::vector<std::function<void()>> steps, std::function<void()> then = nullptr)
    {
        script = std::move(steps);
        after = std::move(then);
        step = 0;
        idles = 0;
        reported.clear();
        clear_keybuf();
    }
    int Chosen() const { return reported.empty() ? kNoChoice : reported.back(); }

    std::vector<int> reported;
    std::vector<std::function<void()>> script;
    std::function<void()> after;
    size_t step = 0;
    int idles = 0;
    bool runaway = false;
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest()
    {
        // File holds New (index 0), Open (1), a separator (2), Recent (3), the disabled Locked (4)
        // and Exit (5). The text after a tab, such as "Ctrl+N", is drawn right-aligned in the
        // item.
        recent.AddItem("&A", kRecentA);
        recent.AddItem("&B", kRecentB);
        file.AddItem("&New\tCtrl+N", kNew);
        file.AddItem("&Open", kOpen);
        file.AddItem("", 0);
        file.AddSubmenu("&Recent", &recent);
        file.AddItem("&Locked", kLocked);
        file.DisableItem(4);
        file.AddItem("E&xit", kExit);
        edit.AddItem("&Cut", kCut);
        edit.AddItem("C&opy", kCopy);
        edit.CheckItem(1);
        edit.AddItem("&Paste", kPaste);
        bar.AddSubmenu("&File", &file);
        bar.AddSubmenu("&Edit", &edit);
    }
    void SetUp() override
    {
        dialog.SetSkin(&skin);
        Place(menu, 0, 0);
        run = std::make_unique<DialogRun>(dialog);
        dialog.Broadcast(MSG_DRAW, 0);
        dialog.Flush();
    }
    void TearDown() override
    {
        // The run is ended first, before TearDown checks that no script ran away.
        run.reset();
        EXPECT_FALSE(dialog.runaway) << "the menu did not close by its script";
    }

    // Feeds keys one at a time, each when the keyboard buffer is empty, so
    // the presses a menu queues itself come first.
    std::function<void()> KeysOneByOne(std::vector<int> keys)
    {
        // The counter sits in a shared_ptr, so every copy of the returned function moves through
        // the same key list. A key is fed only when the buffer is empty, so keys the menu queues
        // itself are read first.
        auto next = std::make_shared<size_t>(0);
        return [keys, next] {
            if (!keypressed() && *next < keys.size()) simulate_keypress(keys[(*next)++]);
        };
    }
    // Opens the bar's File menu with Alt+F and types the keys.
    int TypeOnBar(std::vector<int> keys)
    {
        // With an empty script, every pass goes to the key feeder. MsgXChar returns only after the
        // opened menu has closed.
        dialog.Script({}, KeysOneByOne(std::move(keys)));
        EXPECT_TRUE(menu.MsgXChar(kAltF));
        return dialog.Chosen();
    }
    // The centre of item i of the innermost open menu.
    void MouseOnItem(int i)
    {
        const MenuLayout* open = menu.GetOpenMenu();
        ASSERT_NE(nullptr, open);
        // ItemRect gives the item's box on screen; the mouse goes to its centre.
        const Menu::ItemBox r = menu.ItemRect(*open, i);
        mouse.x = r.x + r.w / 2;
        mouse.y = r.y + r.h / 2;
    }
    // Menus take the dialog's skin before they lay themselves out.
    void Place(Menu& m, int x, int y)
    {
        // A size of 0 by 0 leaves the menu to size itself from its items and skin.
        m.SetSkin(&skin);
        dialog.Add(&m, x, y, 0, 0);
    }
    // Counts the bar and each open pop-up as one layer each: bar, File and Recent make 3.
    int OpenLevels() const { return dialog.GetLayerCount(); }

    FakeInput input;
    Skin skin;
    MenuList recent, file, edit, bar;
    Menu menu{&bar};
    MenuDialog dialog;
    std::unique_ptr<DialogRun> run;  // the GUI clock stopped: the test gives the ticks
};

// ------------------------------------------------------------------- keys

struct KeyCase {
    const char* name;
    std::vector<int> keys;  // typed after Alt+F opened the File menu
    int chosen;
};

TEST_F(MenuTest, KeySequencesOnTheBarEndInTheirItem)
{
    // Alt+F opens File with nothing highlighted, so the first Down lands on New and the first Up
    // on Exit. Down moves past the separator, but the disabled Locked is still stepped on: two
    // Downs from Recent land on Locked, then Exit.
    const KeyCase cases[] = {
        {"down enter", {kDown, kEnter}, kNew},
        {"space chooses", {kDown, kSpace}, kNew},
        {"down skips nothing before the separator", {kDown, kDown, kEnter}, kOpen},
        {"up wraps to the last item", {kUp, kEnter}, kExit},
        {"down wraps to the first item", {kUp, kDown, kEnter}, kNew},
        {"right opens the submenu", {kDown, kDown, kDown, kRight, kDown, kEnter}, kRecentA},
        {"enter opens the submenu", {kDown, kDown, kDown, kEnter, kDown, kDown, kEnter}, kRecentB},
        {"left closes a submenu of a pop-up", {kDown, kDown, kDown, kRight, kLeft, kUp, kEnter}, kOpen},
        {"right hands over to the next bar menu", {kRight, kDown, kEnter}, kCut},
        {"left hands over to the previous bar menu", {kLeft, kDown, kDown, kEnter}, kCopy},
        {"shortcut letter", {Letter('o')}, kOpen},
        {"shortcut letters into a submenu", {Letter('r'), Letter('b')}, kRecentB},
        {"alt shortcut of the bar from a submenu", {Letter('r'), kAltE, kDown, kEnter}, kCut},
        {"alt shortcut matching nothing", {kAltQ, kDown, kEnter}, kNew},
        {"escape chooses nothing", {kEsc}, kNoChoice},
        {"a disabled item is not chosen", {kUp, kUp, kEnter, kEsc}, kNoChoice},
        {"escape in a submenu goes back one level", {Letter('r'), kEsc, kDown, kDown, kEnter}, kExit},
    };
    // After each case no menu level may stay open and no key may stay in the buffer.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.chosen, TypeOnBar(c.keys));
        EXPECT_EQ(0, OpenLevels());
        EXPECT_FALSE(keypressed());
    }
}

TEST_F(MenuTest, AltShortcutsOpenOnlyWhatTheBarHas)
{
    // The Alt key of a bar title gives back its lowercase letter, and 0 when no title matches or
    // Alt is absent.
    EXPECT_EQ('f', Menu::MenuAltKey(kAltF, bar.Items()));
    EXPECT_EQ(0, Menu::MenuAltKey(kAltQ, bar.Items()));
    EXPECT_EQ(0, Menu::MenuAltKey(Letter('f'), bar.Items()));  // no Alt
    dialog.Script({});
    // An Alt key that matches no title returns false without opening anything, so Idle is never
    // called.
    EXPECT_FALSE(menu.MsgXChar(kAltQ));
    EXPECT_EQ(0, dialog.idles);
    EXPECT_FALSE(keypressed());
    // The letter drawn underlined is the shortcut; "&&" is a plain "&".
    EXPECT_TRUE(Menu::ItemHasShortcut('X', "E&xit"));
    EXPECT_FALSE(Menu::ItemHasShortcut('e', "E&xit"));
    EXPECT_FALSE(Menu::ItemHasShortcut('f', "&&File"));
    EXPECT_FALSE(Menu::ItemHasShortcut(0, "&File"));
}

// ------------------------------------------------------------------ mouse

TEST_F(MenuTest, ClickOnTheBarThenOnAnItemChoosesIt)
{
    // The press on the File title opens File. The script then releases the button, moves onto Open
    // (index 1), presses and releases, and only kOpen may be reported.
    const Menu::ItemBox file = menu.ItemRect(menu.GetBarLayout(), 0);
    mouse.x = file.x + 4;
    mouse.y = file.y + 4;
    mouse.b = 1;
    dialog.Script({
        [] { mouse.b = 0; },
        [this] { MouseOnItem(1); },
        [] { mouse.b = 1; },
        [] { mouse.b = 0; },
    });
    menu.MsgClick();
    EXPECT_EQ(std::vector<int>{kOpen}, dialog.reported);
    EXPECT_EQ(0, OpenLevels());
}

TEST_F(MenuTest, ClickOutsideClosesEveryLevelAndRestoresTheBuffer)
{
    // Takes a copy of the dialog's buffer before any menu is drawn, so it can be compared after
    // the menus close.
    BITMAP* buffer = dialog.GetBuffer();
    const BitmapPtr before(create_bitmap(buffer->w, buffer->h));
    blit(buffer, before.get(), 0, 0, 0, 0, buffer->w, buffer->h);
    int levels = 0;
    // The empty steps give the menu a pass to open Recent and a pass to register the press.
    dialog.Script({
        [] { simulate_keypress(Letter('r')); },
        [] {},
        [this, &levels] {
            levels = OpenLevels();
            mouse.x = 500;
            mouse.y = 400;
            mouse.b = 1;
        },
        [] {},
        [] { mouse.b = 0; },
    });
    EXPECT_TRUE(menu.MsgXChar(kAltF));
    EXPECT_EQ(3, levels);  // bar, File and Recent
    EXPECT_TRUE(dialog.reported.empty());
    EXPECT_EQ(0, OpenLevels());
    // Every third pixel in each direction is compared with the copy.
    for (int y = 0; y < buffer->h; y += 3)
        for (int x = 0; x < buffer->w; x += 3)
            ASSERT_EQ(getpixel(before.get(), x, y), getpixel(buffer, x, y)) << x << "," << y;
}

TEST_F(MenuTest, ADisabledItemCannotBeChosenAndTheMenuStaysOpen)
{
    int levelsAfterClick = 0;
    // Index 4 is the disabled Locked. After the click, bar and File are still open (2 levels) and
    // nothing is reported; Escape then ends the run.
    dialog.Script({
        [] {},
        [this] { MouseOnItem(4); },
        [] { mouse.b = 1; },
        [] { mouse.b = 0; },
        [this, &levelsAfterClick] { levelsAfterClick = OpenLevels(); },
        [] { simulate_keypress(kEsc); },
    });
    EXPECT_TRUE(menu.MsgXChar(kAltF));
    EXPECT_EQ(2, levelsAfterClick);
    EXPECT_TRUE(dialog.reported.empty());
}

TEST_F(MenuTest, HoveringOpensASubmenuAfterTheSkinDelay)
{
    // Hover on Recent, then feed one GUI clock tick per pass, since the clock is stopped. The open
    // check runs before the next tick, so with a delay of 15 the submenu is seen after 16 ticks.
    // With -1 it never opens within 100 ticks and ticksWhenOpen stays -1.
    for (int delay : {15, -1}) {
        SCOPED_TRACE(delay);
        skin.menuDelay = delay;
        int ticks = 0;
        int ticksWhenOpen = -1;
        dialog.Script({[] {}, [this] { MouseOnItem(3); }}, [&] {
            if (ticksWhenOpen < 0 && OpenLevels() == 3) ticksWhenOpen = ticks;
            if (ticksWhenOpen >= 0 || ticks == 100) {
                mouse = testenv::FakeMouse{};
                simulate_keypress(kEsc);
                return;
            }
            ++DialogEngine::guiClockCounter;
            ++ticks;
        });
        EXPECT_TRUE(menu.MsgXChar(kAltF));
        EXPECT_EQ(delay < 0 ? -1 : delay + 1, ticksWhenOpen);
    }
}

// ---------------------------------------------------------------- drawing

TEST_F(MenuTest, TheHighlightedItemIsDrawnSelectedOnTheScreen)
{
    int selected = 0, plain = 0;
    // The first Down highlights item 0. Flushing puts the buffer on screen before its pixels are
    // read. Each sample is taken 8 pixels in from an item's left edge, at half its height.
    dialog.Script({[] {}, [] { simulate_keypress(kDown); },
                   [&] {
                       dialog.Flush();
                       const MenuLayout* open = menu.GetOpenMenu();
                       const Menu::ItemBox row0 = menu.ItemRect(*open, 0);
                       const Menu::ItemBox row1 = menu.ItemRect(*open, 1);
                       selected = getpixel(screen, row0.x + 8, row0.y + row0.h / 2);
                       plain = getpixel(screen, row1.x + 8, row1.y + row1.h / 2);
                       simulate_keypress(kEsc);
                   }});
    EXPECT_TRUE(menu.MsgXChar(kAltF));
    EXPECT_EQ(skin.select, selected);
    EXPECT_EQ(skin.face, plain);
}

TEST_F(MenuTest, LayoutOfTheBarAndOfAPopupWithRightAlignedParts)
{
    // Each bar title takes its hotkey text width plus 16, and the bar 2 more: with titles 30 and
    // 28 wide, the layout is 2 + 46 + 44 = 92 and the widget is 90 wide.
    const Font* f = menu.GetFont(TS_NORMAL);
    const int expected = 2 + (HotkeyTextWidth("&File", f) + 16) + (HotkeyTextWidth("&Edit", f) + 16);
    EXPECT_EQ(expected, menu.GetBarLayout().w);
    EXPECT_EQ(expected - 2, menu.GetW());
    EXPECT_EQ(menu.ItemHeight(), menu.GetH());

    // "Ctrl+N" ends 4 pixels inside the item's right edge.
    int rightmost = -1, edge = 0;
    dialog.Script({[] {},
                   [&] {
                       dialog.Flush();
                       const MenuLayout* open = menu.GetOpenMenu();
                       const Menu::ItemBox r = menu.ItemRect(*open, 0);
                       edge = r.x + r.w;
                       const int ink = menu.GetTextColor(TS_NORMAL);
                       for (int x = r.x; x < r.x + r.w; ++x)
                           for (int y = r.y; y < r.y + r.h; ++y)
                               if (getpixel(screen, x, y) == ink) rightmost = x;
                       simulate_keypress(kEsc);
                   }});
    EXPECT_TRUE(menu.MsgXChar(kAltF));
    EXPECT_LE(rightmost, edge - 4 - 1);
    EXPECT_GE(rightmost, edge - 4 - text_length(font, "N"));
}

TEST_F(MenuTest, APopupNearTheRightEdgeEndsOnePixelInside)
{
    Menu popup(&edit);
    // Opened at x = 630, the pop-up is moved left only as far as needed, to end at SCREEN_W - 1,
    // not back to column 0.
    Place(popup, 0, 100);
    int right = 0, x = -1;
    dialog.Script({[&] {
        right = popup.GetOpenMenu()->x + popup.GetOpenMenu()->w;
        x = popup.GetOpenMenu()->x;
        simulate_keypress(kEsc);
    }});
    EXPECT_EQ(kNoChoice, popup.PopupMenu(630, 100));
    EXPECT_EQ(SCREEN_W - 1, right);
    EXPECT_GT(x, 500);
    // The local menu must leave the dialog before it is destroyed.
    dialog.Remove(&popup);
}

// -------------------------------------------------------------- bad input

TEST_F(MenuTest, EmptyMenusNeitherHangNorReport)
{
    MenuList empty, separators;
    // Both items are separators, one with empty text and one with null text, so nothing can be
    // highlighted or chosen.
    separators.AddItem("", 1);
    separators.AddItem(nullptr, 2);
    Menu emptyBar(&empty), popup(&separators);
    Place(emptyBar, 0, 40);
    Place(popup, 0, 80);

    dialog.Script({}, KeysOneByOne({kDown, kRight, kLeft, kEnter}));
    // The Down pressed before the click, and the keys fed while the empty bar runs, must neither
    // hang nor report.
    simulate_keypress(kDown);
    emptyBar.MsgClick();
    EXPECT_TRUE(dialog.reported.empty());

    dialog.Script({});
    popup.SetItems(&empty);
    // An empty list opens nothing and returns at once, without a single Idle pass.
    EXPECT_EQ(kNoChoice, popup.PopupMenu(10, 10));
    EXPECT_EQ(0, dialog.idles);  // nothing to show

    popup.SetItems(&separators);
    dialog.Script({}, KeysOneByOne({kDown, kUp, kEnter, kSpace, kEsc}));
    EXPECT_EQ(kNoChoice, popup.PopupMenu(10, 10));
    EXPECT_TRUE(dialog.reported.empty());
    dialog.Remove(&popup);
    dialog.Remove(&emptyBar);
}

TEST_F(MenuTest, TextsWiderThanTheScreenStayOnTheScreen)
{
    const std::string wide(200, 'W');
    MenuList list;
    // One text is 200 'W' wide; the other puts that width in the right-aligned part after the tab.
    list.AddItem(wide.c_str(), 1);
    list.AddItem(("x\t" + wide).c_str(), 2);
    Menu popup(&list), wideBar(&list);
    Place(popup, 0, 100);
    Place(wideBar, 0, 300);
    EXPECT_LE(wideBar.GetX2(), SCREEN_W + 1);

    MenuLayout shown;
    // Copies the pop-up's layout while it is open. Down highlights item 0 and the fed Enter
    // chooses it: PopupMenu returns the index 0, while the dialog is sent the id 1.
    dialog.Script({[&] {
                      shown = *popup.GetOpenMenu();
                      simulate_keypress(kDown);
                  }},
                  KeysOneByOne({kEnter}));
    EXPECT_EQ(0, popup.PopupMenu(300, 200));
    EXPECT_EQ(std::vector<int>{1}, dialog.reported);
    EXPECT_GE(shown.x, 0);
    EXPECT_LE(shown.x + shown.w, SCREEN_W - 1);
    dialog.Remove(&wideBar);
    dialog.Remove(&popup);
}

TEST_F(MenuTest, DeeplyNestedSubmenusStopAtTheDepthLimit)
{
    MenuList deep;
    deep.AddItem("&Here", 7);
    // The list is its own submenu, so 'd' could open levels without end. Twice kMaxDepth presses
    // must stop at kMaxDepth + 1 open levels, and 'h' then chooses Here (id 7) in the deepest one.
    deep.AddSubmenu("&Deeper", &deep);  // a submenu of itself: endless
    Menu popup(&deep);
    Place(popup, 0, 100);
    int deepest = 0;
    std::vector<int> keys(std::size_t{2} * Menu::kMaxDepth, Letter('d'));
    keys.push_back(Letter('h'));
    dialog.Script({}, [&, feed = KeysOneByOne(keys)] {
        deepest = std::max(deepest, OpenLevels());
        feed();
    });
    // The top level answers with its own item, the one the choice was made under.
    EXPECT_EQ(1, popup.PopupMenu(10, 10));
    EXPECT_EQ(Menu::kMaxDepth + 1, deepest);
    EXPECT_EQ(std::vector<int>{7}, dialog.reported);
    EXPECT_EQ(0, OpenLevels());
    dialog.Remove(&popup);
}

// --------------------------------------------------------------- the list

TEST(MenuList, KeepsItsItemsFlagsAndLiveSubmenus)
{
    MenuList sub, top;
    top.AddSubmenu("&Sub", &sub);
    // Text and items are added after the submenu is attached. The list must keep its own copy of
    // the text, since the source string is changed right after.
    std::string text = "&Later";
    sub.AddItem(text.c_str(), 5);  // after attaching, and from a temporary
    text = "changed";
    ASSERT_NE(nullptr, Menu::ChildItems(top.Items()[0]));
    EXPECT_STREQ("&Later", Menu::ChildItems(top.Items()[0])[0].text);
    // A submenu entry carries id -1, and the list ends with an entry whose text is null.
    EXPECT_EQ(-1, top.Items()[0].id);
    EXPECT_EQ(nullptr, top.Items()[1].text);  // the terminator

    sub.CheckItem(0);
    sub.DisableItem(0);
    EXPECT_TRUE(sub.IsItemChecked(0));
    EXPECT_TRUE(sub.IsItemDisabled(0));
    sub.UncheckItem(0);
    sub.EnableItem(0);
    EXPECT_FALSE(sub.IsItemChecked(0));
    EXPECT_FALSE(sub.IsItemDisabled(0));
    // Indexes outside the list are ignored on writes and read as 0 on queries.
    sub.CheckItem(9);  // outside: ignored
    EXPECT_EQ(0, sub.IsItemChecked(-1));
    EXPECT_EQ(1, sub.Count());
}

}  // namespace

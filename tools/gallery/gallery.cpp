#include "tools/gallery/gallery.h"

#include "toolkit/core/screen_layer.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "tools/gallery/exhibits.h"

#include <algorithm>
#include <cstdio>

namespace {

// Room for the bar, the desk, the pop-up and the exhibits.
constexpr int kFixedWidgets = 3;
constexpr int kMaxExhibits = 40;

// Ids of the menu items: clear of the toolkit's message numbers, which a
// menu also forwards (its focus and mouse messages).
enum MenuId {
    ID_FIRST = 100,
    ID_RELOAD_SKIN = ID_FIRST,
    ID_QUIT,
    ID_SMOOTH_TEXT,
    ID_ABOUT,
    ID_NOTHING,
    ID_REDRAW,
    ID_ANIMATION_FIRST = 120,  // one per entry of kAnimations
};

// The reveal animations the View menu offers for menus, as the skin's
// menu animation type, each over kAnimationTicks GUI clock ticks.
struct Animation {
    const char* text;
    int type;
};
constexpr Animation kAnimations[] = {
    {"&None", REVEAL_IMMEDIATE},      {"&Fade in", REVEAL_FADE},    {"&Slide down", REVEAL_SLIDE_FROM_TOP},
    {"&Wipe down", REVEAL_WIPE_DOWN}, {"&Blinds", REVEAL_BLINDS_H}, {"&Open from the centre", REVEAL_OPEN_CENTRE},
};
constexpr int kAnimationCount = sizeof kAnimations / sizeof kAnimations[0];
constexpr int kAnimationTicks = 8;

// Where the exhibits start, their gaps, and the bottom they wrap at.
constexpr int kExhibitsX = 16;
constexpr int kExhibitsY = 40;
constexpr int kExhibitGap = 8;
constexpr int kExhibitColumn = 200;

// The desk behind everything: the skin's back colour. A right click on it
// reaches the gallery, which opens the desk's pop-up menu there.
class Desk : public Widget {
public:
    void MsgDraw() override
    {
        BITMAP* canvas = GetCanvas();
        if (!canvas || !GetSkin()) return;
        rectfill(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1, GetSkin()->back);
        ShowSelf(REVEAL_IMMEDIATE, 1);
    }
};

}  // namespace

Gallery::Gallery(bool reportActions)
    : Dialog(kFixedWidgets + kMaxExhibits), report(reportActions), desk(std::make_unique<Desk>())
{
    BuildMenus();
    Add(desk.get(), 0, 0, GetW(), GetH());
    ShowExhibits();
    Add(&menuBar, 0, 0, GetW(), 0);
    Add(&popup, 0, 0, 0, 0);
    popup.Hide();
}

Gallery::~Gallery() = default;

void Gallery::BuildMenus()
{
    fileMenu.AddItem("&Reload skin", ID_RELOAD_SKIN);
    fileMenu.AddItem("", 0);
    fileMenu.AddItem("E&xit\tEsc", ID_QUIT);

    for (int i = 0; i < kAnimationCount; ++i) animationMenu.AddItem(kAnimations[i].text, ID_ANIMATION_FIRST + i);
    animationMenu.CheckItem(0);
    viewMenu.AddItem("&Smooth text", ID_SMOOTH_TEXT);
    if (textSmoothing) viewMenu.CheckItem(0);
    viewMenu.AddSubmenu("Menu &animation", &animationMenu);
    viewMenu.AddItem("", 0);
    viewMenu.AddItem("&Redraw", ID_REDRAW);

    helpMenu.AddItem("&About the gallery", ID_ABOUT);
    helpMenu.AddItem("&Nothing to see", ID_NOTHING);
    helpMenu.DisableItem(1);

    barMenus.AddSubmenu("&File", &fileMenu);
    barMenus.AddSubmenu("&View", &viewMenu);
    barMenus.AddSubmenu("&Help", &helpMenu);
    menuBar.SetItems(&barMenus);

    deskMenu.AddItem("&Redraw", ID_REDRAW);
    deskMenu.AddSubmenu("Menu &animation", &animationMenu);
    deskMenu.AddItem("", 0);
    deskMenu.AddItem("E&xit", ID_QUIT);
    popup.SetItems(&deskMenu);
}

void Gallery::ShowExhibits()
{
    int x = kExhibitsX;
    int y = kExhibitsY;
    for (const Exhibit& exhibit : Exhibits()) {
        if (static_cast<int>(exhibits.size()) >= kMaxExhibits) break;
        exhibits.push_back(exhibit.make());
        Widget* control = exhibits.back().get();
        const int w = exhibit.w == KEEP ? control->GetW() : exhibit.w;
        const int h = exhibit.h == KEEP ? control->GetH() : exhibit.h;
        if (y + h > GetH() - kExhibitGap) {
            x += kExhibitColumn;
            y = kExhibitsY;
        }
        Add(control, x, y, w, h);
        y += h + kExhibitGap;
    }
}

int Gallery::HandleEvent(Widget* from, int msg, int arg)
{
    if ((from == &menuBar || from == &popup) && msg >= ID_FIRST) {
        Chosen(msg);
        return D_O_K;
    }
    if (from == desk.get() && msg == MSG_RPRESS) {
        popup.PopupMenu(MouseX() - GetX(), MouseY() - GetY());
        return D_O_K;
    }
    return Dialog::HandleEvent(from, msg, arg);
}

void Gallery::Chosen(int id)
{
    if (report) {
        std::printf("chosen %d\n", id);
        std::fflush(stdout);
    }
    switch (id) {
    case ID_RELOAD_SKIN:
        GetSkin()->Reload();
        SetSkin(GetSkin());
        break;
    case ID_QUIT: Close(); break;
    case ID_SMOOTH_TEXT:
        SetTextSmoothing(!textSmoothing);
        if (textSmoothing)
            viewMenu.CheckItem(0);
        else
            viewMenu.UncheckItem(0);
        RedrawAll();
        break;
    case ID_REDRAW: RedrawAll(); break;
    default:
        if (id >= ID_ANIMATION_FIRST && id < ID_ANIMATION_FIRST + kAnimationCount) SetMenuAnimation(id);
        break;
    }
}

void Gallery::SetMenuAnimation(int id)
{
    const int chosen = id - ID_ANIMATION_FIRST;
    for (int i = 0; i < kAnimationCount; ++i) {
        if (i == chosen)
            animationMenu.CheckItem(i);
        else
            animationMenu.UncheckItem(i);
    }
    Skin* skin = GetSkin();
    skin->menuAnimationType = kAnimations[chosen].type;
    skin->menuAnimationLength = kAnimations[chosen].type == REVEAL_IMMEDIATE ? 1 : kAnimationTicks;
    // The menus read the animation from the skin when they take it up.
    SetSkin(skin);
}

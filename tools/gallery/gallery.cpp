#include "tools/gallery/gallery.h"

#include "toolkit/core/screen_layer.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"

namespace {

// Room for the desk, the two windows, the bar and the pop-up.
constexpr int kGalleryWidgets = 5;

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
    ID_FULL_DRAG,
    ID_FULL_RESIZE,
    ID_SHOW_WINDOWS,
    ID_ANIMATION_FIRST = 120,  // one per entry of kAnimations
};

// The View menu's items that carry a check mark.
enum ViewItem { VIEW_SMOOTH_TEXT, VIEW_ANIMATION, VIEW_FULL_DRAG, VIEW_FULL_RESIZE };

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

// Where the windows start (below the menu bar), the gap between them, and
// the client size of the resizable one.
constexpr int kWindowsX = 8;
constexpr int kWindowsY = 32;
constexpr int kWindowGap = 8;
constexpr int kResizableWidth = 236;
constexpr int kResizableHeight = 140;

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

Gallery::Gallery(bool report)
    : Dialog(kGalleryWidgets), reporter(report), desk(std::make_unique<Desk>()), controls(reporter), resizable(reporter)
{
    BuildMenus();
    Add(desk.get(), 0, 0, GetW(), GetH());
    ShowWindows();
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
    if (textSmoothing) viewMenu.CheckItem(VIEW_SMOOTH_TEXT);
    viewMenu.AddSubmenu("Menu &animation", &animationMenu);
    viewMenu.AddItem("&Drag windows whole", ID_FULL_DRAG);
    if (fullDrag) viewMenu.CheckItem(VIEW_FULL_DRAG);
    viewMenu.AddItem("Res&ize windows whole", ID_FULL_RESIZE);
    if (fullResize) viewMenu.CheckItem(VIEW_FULL_RESIZE);
    viewMenu.AddItem("", 0);
    viewMenu.AddItem("Show the &windows", ID_SHOW_WINDOWS);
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

void Gallery::ShowWindows()
{
    // A window already on the screen stays where it is.
    if (IndexOf(&controls) < 0) {
        AddWindow(&controls, kWindowsX, kWindowsY, controls.GetClientWidth(), controls.GetClientHeight());
    }
    if (IndexOf(&resizable) < 0) {
        AddWindow(&resizable, controls.GetX2() + kWindowGap, kWindowsY, kResizableWidth, kResizableHeight);
    }
}

void Gallery::CloseWindow(ShowcaseWindow* window)
{
    reporter.Line("closed %s", window->GetName());
    Remove(window);
}

int Gallery::HandleEvent(Widget* from, int msg, int arg)
{
    if ((from == &menuBar || from == &popup) && msg >= ID_FIRST) {
        Chosen(msg);
        return D_O_K;
    }
    if (msg == MSG_CLOSE && (from == &controls || from == &resizable)) {
        CloseWindow(static_cast<ShowcaseWindow*>(from));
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
    reporter.Line("chosen %d", id);
    switch (id) {
    case ID_RELOAD_SKIN:
        GetSkin()->Reload();
        SetSkin(GetSkin());
        break;
    case ID_QUIT: Close(); break;
    case ID_SMOOTH_TEXT:
        SetTextSmoothing(!textSmoothing);
        ShowCheck(VIEW_SMOOTH_TEXT, textSmoothing);
        RedrawAll();
        break;
    case ID_FULL_DRAG:
        fullDrag = !fullDrag;
        ShowCheck(VIEW_FULL_DRAG, fullDrag);
        break;
    case ID_FULL_RESIZE:
        fullResize = !fullResize;
        ShowCheck(VIEW_FULL_RESIZE, fullResize);
        break;
    case ID_SHOW_WINDOWS: ShowWindows(); break;
    case ID_ABOUT: {
        AboutWindow about;
        reporter.Line("about ended %s", about.RunOver(this) ? "by OK" : "without OK");
        break;
    }
    case ID_REDRAW: RedrawAll(); break;
    default:
        if (id >= ID_ANIMATION_FIRST && id < ID_ANIMATION_FIRST + kAnimationCount) SetMenuAnimation(id);
        break;
    }
}

void Gallery::ShowCheck(int item, bool on)
{
    if (on)
        viewMenu.CheckItem(item);
    else
        viewMenu.UncheckItem(item);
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

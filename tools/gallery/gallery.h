#pragma once

#include "toolkit/core/dialog.h"
#include "toolkit/widgets/menu.h"
#include "tools/gallery/report.h"
#include "tools/gallery/showcase_window.h"

#include <memory>

// The gallery's screen: a menu bar, a desk behind everything with a pop-up
// menu on the right button, a window holding every control of the toolkit
// and a second window to move, resize, roll up and maximise. A window that
// is closed leaves the screen until View > Show the windows brings it back.
class Gallery : public Dialog {
public:
    // With report set, what a person does (items chosen, windows moved,
    // controls activated) is written to standard output, one line each, for
    // scripts that drive the program.
    explicit Gallery(bool report);
    ~Gallery() override;

    int HandleEvent(Widget* from, int msg, int arg) override;

private:
    void BuildMenus();
    void ShowWindows();
    void CloseWindow(ShowcaseWindow* window);
    void Chosen(int id);
    // The check mark of a View item for a setting that is on or off.
    void ShowCheck(int item, bool on);
    void SetMenuAnimation(int id);

    Reporter reporter;
    std::unique_ptr<Widget> desk;
    MenuList fileMenu, animationMenu, viewMenu, helpMenu, barMenus, deskMenu;
    Menu menuBar;
    Menu popup;  // hidden: shows deskMenu where the desk is right-clicked
    ControlsWindow controls;
    ResizableWindow resizable;
};

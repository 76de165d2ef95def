#pragma once

#include "toolkit/core/dialog.h"
#include "toolkit/widgets/menu.h"

#include <memory>
#include <vector>

// The gallery's screen: a menu bar, a desk behind everything with a pop-up
// menu on the right button, and every control of the toolkit.
class Gallery : public Dialog {
public:
    // With report set, what a person does (items chosen) is written to
    // standard output, one line each, for scripts that drive the program.
    explicit Gallery(bool report);
    ~Gallery() override;

    int HandleEvent(Widget* from, int msg, int arg) override;

private:
    void BuildMenus();
    void ShowExhibits();
    void Chosen(int id);
    void SetMenuAnimation(int id);

    bool report;
    std::unique_ptr<Widget> desk;
    MenuList fileMenu, animationMenu, viewMenu, helpMenu, barMenus, deskMenu;
    Menu menuBar;
    Menu popup;  // hidden: shows deskMenu where the desk is right-clicked
    std::vector<std::unique_ptr<Widget>> exhibits;
};

#include "tools/gallery/exhibits.h"

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/hotkey.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/slider.h"

namespace {

template <class Control, class... Args>
std::unique_ptr<Widget> Make(Args... args)
{
    return std::make_unique<Control>(args...);
}

// The same control, greyed out: it draws in its disabled state and takes
// neither the focus nor a click.
std::unique_ptr<Widget> Disabled(std::unique_ptr<Widget> control)
{
    control->SetFlag(D_DISABLED);
    return control;
}

// Shortcuts of the buttons: Ctrl and the underlined letter (Alt and a
// letter belong to the menu bar).
constexpr int kCtrlB = 2;
constexpr int kCtrlT = 20;
// The most characters the edit box takes.
constexpr int kEditLength = 32;
// The width of the wide controls: 21 characters of the built-in font.
constexpr int kWide = 168;

}  // namespace

std::vector<Exhibit> Exhibits()
{
    // name, a maker of the control as a person would set it up, width and
    // height (KEEP: the size the control gives itself)
    return {
        {"label", [] { return Make<Label>("A &label, on the left"); }, kWide, 16},
        {"centred label", [] { return Make<Label>("Centred", Label::ALIGN_CENTRE); }, kWide, 16},
        {"button", [] { return Make<Button>("&Button", kCtrlB); }, 100, 24},
        {"toggle button", [] { return Make<ToggleButton>("&Toggle button", kCtrlT); }, 120, 24},
        {"disabled button", [] { return Disabled(Make<Button>("Disabled")); }, 100, 24},
        {"icon button", [] { return Make<IconButton>(SKIN_ICONMAX); }, KEEP, KEEP},
        {"edit box", [] { return Make<EditBox>("Type here", kEditLength); }, kWide, 24},
        {"read-out", [] { return Disabled(Make<EditBox>("--/--")); }, kWide, 24},
        {"hotkey's label", [] { return Make<Label>("F2 is a hotkey"); }, kWide, 16},
        {"hotkey", [] { return Make<Hotkey>(KEY_F2, 0); }, 0, 0},
        {"separator", [] { return Make<Separator>(ORIENTATION_HORIZONTAL); }, kWide, 4},
        {"progress bar", [] { return Make<ProgressBar>(60, ORIENTATION_HORIZONTAL); }, kWide, 16},
        {"slider", [] { return Make<Slider>(0, 100, 40, ORIENTATION_HORIZONTAL); }, kWide, 20},
        {"vertical slider", [] { return Make<Slider>(0, 10, 3, ORIENTATION_VERTICAL); }, 24, 80},
        {"raised panel", [] { return Make<RaisedPanel>(); }, kWide, 30},
        {"sunken panel", [] { return Make<Panel>(SKIN_PANEL_SUNKEN); }, kWide, 30},
        {"groove panel", [] { return Make<Panel>(SKIN_PANEL_GROOVE); }, kWide, 30},
        {"image", [] { return Make<Image>(SKIN_CHECKBOX); }, 26, 52},
    };
}

#include "tools/gallery/exhibits.h"

#include "toolkit/widgets/button.h"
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

}  // namespace

std::vector<Exhibit> Exhibits()
{
    // name, a maker of the control as a person would set it up, width and
    // height (KEEP: the size the control gives itself)
    return {
        {"label", [] { return Make<Label>("A &label, left aligned"); }, 180, 16},
        {"centred label", [] { return Make<Label>("Centred", Label::ALIGN_CENTRE); }, 180, 16},
        {"separator", [] { return Make<Separator>(ORIENTATION_HORIZONTAL); }, 180, 4},
        {"progress bar", [] { return Make<ProgressBar>(60, ORIENTATION_HORIZONTAL); }, 180, 16},
        {"slider", [] { return Make<Slider>(0, 100, 40, ORIENTATION_HORIZONTAL); }, 180, 20},
        {"vertical slider", [] { return Make<Slider>(0, 10, 3, ORIENTATION_VERTICAL); }, 24, 80},
        {"raised panel", [] { return Make<RaisedPanel>(); }, 180, 30},
        {"sunken panel", [] { return Make<Panel>(SKIN_PANEL_SUNKEN); }, 180, 30},
        {"groove panel", [] { return Make<Panel>(SKIN_PANEL_GROOVE); }, 180, 30},
        {"image", [] { return Make<Image>(SKIN_CHECKBOX); }, 26, 52},
        {"button", [] { return Make<Button>("&Button", kCtrlB); }, 100, 24},
        {"toggle button", [] { return Make<ToggleButton>("&Toggle button", kCtrlT); }, 120, 24},
        {"disabled button", [] { return Disabled(Make<Button>("Disabled")); }, 100, 24},
        {"icon button", [] { return Make<IconButton>(SKIN_ICONMAX); }, KEEP, KEEP},
    };
}

#include "tools/gallery/exhibits.h"

#include "toolkit/widgets/label.h"

namespace {

template <class Control, class... Args>
std::unique_ptr<Widget> Make(Args... args)
{
    return std::make_unique<Control>(args...);
}

}  // namespace

std::vector<Exhibit> Exhibits()
{
    // name, a maker of the control as a person would set it up, width, height
    return {
        {"label", [] { return Make<Label>("A &label, left aligned"); }, 180, 16},
        {"centred label", [] { return Make<Label>("Centred", Label::ALIGN_CENTRE); }, 180, 16},
    };
}

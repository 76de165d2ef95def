#include "tools/gallery/exhibits.h"

std::vector<Exhibit> Exhibits()
{
    // name, a maker of the control as a person would set it up, width, height
    return {};
}

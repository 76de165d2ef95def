#pragma once

#include "toolkit/core/widget.h"

#include <memory>
#include <vector>

// One control on show: how to make it and the room it takes in the
// gallery's controls window. Adding a control to the gallery is one line in
// the table of exhibits.cpp.
struct Exhibit {
    const char* name;
    std::unique_ptr<Widget> (*make)();
    int w, h;
};

// Every control the toolkit offers, in the order the gallery shows them.
std::vector<Exhibit> Exhibits();

#pragma once

// The game's default skin as the build made it, for tests that draw in it
// (a skin of the test's own goes in place with SkinInPlace, dialog_harness.h).
#include "fontlib/alfont.h"
#include "support/dialog_harness.h"
#include "toolkit/skin/skin.h"

#include <memory>
#include <string>

namespace testenv {

// The default skin "skins/RODUdovu.ini" of the run directory, loaded whole
// (its fonts need the font library, which this starts); null when it does
// not load completely.
inline std::unique_ptr<Skin> LoadDefaultSkin()
{
    alfont_init();
    auto skin = std::make_unique<Skin>();
    const std::string ini = std::string(ZEMBRA_RUN_DIR) + "/skins/RODUdovu.ini";
    if (skin->Load(ini.c_str()) != Error::None) return nullptr;
    return skin;
}

}  // namespace testenv

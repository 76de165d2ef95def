#pragma once

// Skins for tests: one of the test's own put in place of the toolkit's, and
// the game's default skin as the build made it.
#include "fontlib/alfont.h"
#include "toolkit/skin/skin.h"

#include <memory>
#include <string>

namespace testenv {

// Puts a skin of the test's own in place of the toolkit's, and back.
class SkinInPlace {
public:
    explicit SkinInPlace(Skin* skin) : old_(theSkin) { theSkin = skin; }
    ~SkinInPlace() { theSkin = old_; }
    SkinInPlace(const SkinInPlace&) = delete;
    SkinInPlace& operator=(const SkinInPlace&) = delete;

private:
    Skin* old_;
};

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

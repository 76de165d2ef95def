// The game's configuration file: three starts in a row, each reading and
// writing back its keys the way the game does (start-up's [MAIN] and
// [MUSIC], the toolkit's [Tessary] settings, the playfield's [COLORS]).
// Whatever the file held, one start must leave it as the next one finds
// it: the second start may not change the file again.

#include "game/playfield.h"
#include "game/startup.h"
#include "support/fuzz_env.h"
#include "toolkit/runtime/config_file.h"
#include "toolkit/startup/settings.h"

#include <allegro.h>

#include <memory>

namespace {

void Start(const std::string& path, Playfield& field)
{
    UseConfigFile(path.c_str());
    ReadMainSection();
    ReadSoundSection();
    flush_config_file();
    {
        Settings settings(path.c_str());
    }
    field.LoadColors(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(16);
    const std::string path = fuzzenv::FreshScratch() + "/zembra.ini";
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    static const auto field = std::make_unique<Playfield>();
    Start(path, *field);
    Start(path, *field);
    const std::string second = fuzzenv::ReadFile(path);
    Start(path, *field);
    fuzzenv::Require(fuzzenv::ReadFile(path) == second, "a start leaves the file as the next start finds it");
    return 0;
}

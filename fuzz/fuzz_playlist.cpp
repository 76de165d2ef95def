// A playlist file as the game window reads it into its music player.

#include "support/fuzz_env.h"
#include "toolkit/widgets/music_player.h"

#include <allegro.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(16);
    const std::string path = fuzzenv::FreshScratch() + "/zembra.pls";
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    PlaylistPlayer player;
    // The reader's result is not used; the count it leaves must stay within kMaxPlaylistEntries.
    player.ReadPlaylist(path.c_str());
    fuzzenv::Require(player.GetCount() <= PlaylistPlayer::kMaxPlaylistEntries, "entries within the limit");
    // Each entry is chosen in turn and must give a name, which is then read up to its terminator.
    for (int i = 0; i < player.GetCount(); ++i) {
        player.Choose(i);
        const char* name = player.CurrentFileName();
        fuzzenv::Require(name != nullptr, "every entry has a name");
        // Checked again, so a missing name is never read even when Require returns.
        if (name) fuzzenv::Touch(name, std::strlen(name));
    }
    return 0;
}

#pragma once
#include <filesystem>

#include "platform/log.hpp"
#include "settings/window_state.hpp"

namespace hh {

// Keeps the window's state in the settings file as the file is now (what
// the player changed in it while the game ran stays): only the lines of its
// [window] table change (see window_lines.hpp), nothing is written when the
// file already holds this state, and a missing file is made with its folder.
// The new text is read back before it goes in, and goes in whole or not at
// all (a file beside it, flushed to the disk, renamed over it; a link is
// followed to the file it names). A damaged or read-only file is left
// exactly as it is, and it or a folder that cannot be written costs one
// error line naming the file, never the game.
void keepWindow(const std::filesystem::path& file, const WindowState& state, Log& log);

}  // namespace hh

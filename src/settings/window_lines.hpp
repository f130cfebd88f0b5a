#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "settings/window_state.hpp"

namespace hh {

// The settings file's text with its [window] table set to `state`, every
// other byte as it was: the player's comments, keys, spacing and line ends
// stay, since a TOML writer would drop the comments. A value already there
// is replaced where it stands (a comment after it on its line kept), a key
// not there yet is added under the table's header (or beside its other keys
// where they are dotted), and a file without the table gets it at its end.
// A table written inline, which holds no comments, is written afresh. None
// when the text is not TOML.
std::optional<std::string> withWindow(std::string_view text, const WindowState& state);

}  // namespace hh

#pragma once
#include <string>
#include <string_view>

namespace hh {

// The text as it may be shown on a terminal or in a log: control characters
// and bytes that are not UTF-8 are written as escapes (\n, \x1b, \u009b), so a
// hostile file name, key or input line cannot clear or retitle the terminal.
std::string printable(std::string_view text);

}  // namespace hh

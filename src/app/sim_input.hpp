#pragma once
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.hpp"

namespace hh {

// One line of a sim input file: an action at the start of a frame.
struct InputAction {
  enum class Kind { Key, Touch, Click, Call };
  int frame = 1;
  Kind kind = Kind::Key;
  Key key = Key::Left;
  Touch touch;
  std::string name;  // the button for Click, the operation for Call
};

// Reads a JSON-lines input file. Throws std::runtime_error naming the line and
// what is wrong with it, unprintable bytes escaped; nothing is returned unless
// every line is good.
std::vector<InputAction> readInputFile(const std::filesystem::path& file);
// The same, from a stream; `name` stands for it in messages.
std::vector<InputAction> readInput(std::istream& in, std::string_view name);

// The actions grouped by frame, in file order within a frame.
std::map<int, std::vector<InputAction>> byFrame(const std::vector<InputAction>& actions);

}  // namespace hh

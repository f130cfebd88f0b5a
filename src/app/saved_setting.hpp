#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hh {

// A saved value given on the command line as KEY=VALUE, typed by the key
// table: a whole number for an integer key, any text for a text key.
struct SavedSetting {
  std::string key;
  std::optional<int> number;  // set for an integer key
  std::string text;           // the value of a text key
};

// Throws std::invalid_argument with a message that names what is wrong,
// unprintable bytes escaped: no '=', an unknown key, or a value that is not a
// whole number within the saved range for an integer key ("1e3", "+5",
// "0x10", " 7" are refused, so that no text ever lands under such a key).
SavedSetting parseSavedSetting(std::string_view raw);

}  // namespace hh

#pragma once
#include <array>
#include <string_view>

namespace hh {

// Every key the game keeps in the preferences store, with the kind of value
// it holds. Tools that write saved values (the sim's --set) take each key's
// kind from here, so that a text never lands under an integer key.
struct SavedKey {
  enum class Kind { Integer, Text };
  std::string_view name;
  Kind kind;
};

inline constexpr std::array<SavedKey, 10> kSavedKeys{{
    {"highscore", SavedKey::Kind::Integer},
    {"totalCoin", SavedKey::Kind::Integer},
    {"totalDiamonds", SavedKey::Kind::Integer},
    {"gasLevel", SavedKey::Kind::Integer},
    {"magnetLevel", SavedKey::Kind::Integer},
    {"rocketLevel", SavedKey::Kind::Integer},
    {"isSound", SavedKey::Kind::Integer},
    {"isMusic", SavedKey::Kind::Integer},
    {"istutorial", SavedKey::Kind::Integer},
    {"appVersion", SavedKey::Kind::Text},
}};

// The key of that name, or null.
constexpr const SavedKey* findSavedKey(std::string_view name) {
  for (const SavedKey& key : kSavedKeys)
    if (key.name == name) return &key;
  return nullptr;
}

}  // namespace hh

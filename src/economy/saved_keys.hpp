#pragma once
#include <array>
#include <string_view>

namespace hh {

// The keys the game keeps in the preferences store, each spelled here alone:
// the components that save, the tools and the checks that read saves all
// name them from here.
inline constexpr std::string_view kHighScoreKey = "highscore";
inline constexpr std::string_view kTotalCoinKey = "totalCoin";
inline constexpr std::string_view kTotalDiamondsKey = "totalDiamonds";
inline constexpr std::string_view kGasLevelKey = "gasLevel";
inline constexpr std::string_view kMagnetLevelKey = "magnetLevel";
inline constexpr std::string_view kRocketLevelKey = "rocketLevel";
inline constexpr std::string_view kIsSoundKey = "isSound";
inline constexpr std::string_view kIsMusicKey = "isMusic";
inline constexpr std::string_view kIsTutorialKey = "istutorial";
inline constexpr std::string_view kAppVersionKey = "appVersion";

// Every saved key with the kind of value it holds. Tools that write saved
// values (the sim's --set) take each key's kind from here, so that a text
// never lands under an integer key.
struct SavedKey {
  enum class Kind { Integer, Text };
  std::string_view name;
  Kind kind;
};

inline constexpr std::array<SavedKey, 10> kSavedKeys{{
    {kHighScoreKey, SavedKey::Kind::Integer},
    {kTotalCoinKey, SavedKey::Kind::Integer},
    {kTotalDiamondsKey, SavedKey::Kind::Integer},
    {kGasLevelKey, SavedKey::Kind::Integer},
    {kMagnetLevelKey, SavedKey::Kind::Integer},
    {kRocketLevelKey, SavedKey::Kind::Integer},
    {kIsSoundKey, SavedKey::Kind::Integer},
    {kIsMusicKey, SavedKey::Kind::Integer},
    {kIsTutorialKey, SavedKey::Kind::Integer},
    {kAppVersionKey, SavedKey::Kind::Text},
}};

// The key of that name, or null.
constexpr const SavedKey* findSavedKey(std::string_view name) {
  for (const SavedKey& key : kSavedKeys)
    if (key.name == name) return &key;
  return nullptr;
}

}  // namespace hh

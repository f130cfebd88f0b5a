/*
 * Turns one KEY=VALUE argument into a typed setting. The key is looked up in the table of saved
 * keys, and its kind decides whether the value is kept as text or parsed as an int. Nothing is
 * stored here; the caller does that.
 */
#include "app/saved_setting.hpp"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "economy/saved_keys.hpp"
#include "platform/printable.hpp"

namespace hh {

namespace {

std::string knownKeys() {
  std::string names;
  for (const SavedKey& key : kSavedKeys) names += fmt::format("{}{}", names.empty() ? "" : ", ", key.name);
  return names;
}

// Only plain decimal digits with an optional leading minus, as the game
// itself would save them.
std::optional<int> wholeNumber(std::string_view text, bool& tooLarge) {
  // A lone "-" leaves no digits and is refused, while "007" passes as 7.
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  // Parses the text with its minus, so that -2147483648 fits; its digits alone would overflow an
  // int.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  tooLarge = error == std::errc::result_out_of_range;
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

SavedSetting parseSavedSetting(std::string_view raw) {
  const std::string shown = printable(raw);
  // Splits at the first '=', so a text value may itself hold one: "k=a=b" gives the key "k" and
  // the value "a=b".
  const auto eq = raw.find('=');
  if (eq == std::string_view::npos || eq == 0)
    throw std::invalid_argument(fmt::format("--set \"{}\": expected KEY=VALUE", shown));
  const std::string_view name = raw.substr(0, eq);
  const std::string_view value = raw.substr(eq + 1);
  const SavedKey* key = findSavedKey(name);
  if (!key) {
    throw std::invalid_argument(
        fmt::format("--set \"{}\": unknown key \"{}\" (one of {})", shown, printable(name), knownKeys()));
  }
  SavedSetting setting{std::string(name), std::nullopt, {}};
  if (key->kind == SavedKey::Kind::Text) {
    setting.text = std::string(value);
    return setting;
  }
  bool tooLarge = false;
  setting.number = wholeNumber(value, tooLarge);
  // Checked first, as a number out of range also comes back empty and would be reported as badly
  // written.
  if (tooLarge) {
    throw std::invalid_argument(
        fmt::format("--set \"{}\": {} must be a whole number from -2147483648 to 2147483647", shown, key->name));
  }
  if (!setting.number) {
    throw std::invalid_argument(fmt::format("--set \"{}\": {} holds a whole number, written in plain digits, not \"{}\"",
                                            shown, key->name, printable(value)));
  }
  return setting;
}

}  // namespace hh

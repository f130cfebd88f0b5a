/*
 * Builds the validators that CLI11 runs on an option's text before converting it. Each returns an
 * empty string to accept the value, or the message to show. Seeds and counts go through
 * plainDigits(), which also rewrites the text, while the two for fractions only check it.
 */
#include "app/option_values.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/printable.hpp"

namespace hh {

namespace {

// Plain decimal digits: no sign, space or base prefix. The text is put back
// without its leading zeros, which CLI11 would read as an octal number.
std::optional<std::uint64_t> plainDigits(std::string& text) {
  // from_chars alone would stop at the first odd character, so "12x" is refused here by the digits
  // test, as are "-1" and "".
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Catches overflow: 18446744073709551616 is all digits but one past the largest 64-bit value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  text = std::to_string(number);
  return number;
}

}  // namespace

CLI::Validator seedValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Kept for the message, since plainDigits() may rewrite text.
        const std::string given = text;
        if (plainDigits(text)) return {};
        return fmt::format("the seed must be a whole number from 0 to 18446744073709551615, not \"{}\"",
                           printable(given));
      },
      "SEED");
}

CLI::Validator countValue(std::uint64_t lowest, std::uint64_t highest) {
  return CLI::Validator(
      [lowest, highest](std::string& text) -> std::string {
        // With a lowest of 1, "000" parses and becomes "0" before the range refuses it; the
        // message still quotes "000".
        const std::string given = text;
        if (const std::optional<std::uint64_t> count = plainDigits(text); count && *count >= lowest && *count <= highest)
          return {};
        return fmt::format("must be a whole number from {} to {} in plain digits, not \"{}\"", lowest, highest,
                           printable(given));
      },
      "COUNT");
}

CLI::Validator frameTimeValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        float seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        const bool read = !text.empty() && error == std::errc() && end == text.data() + text.size();
        // from_chars also reads "nan" and "inf", which isfinite() turns away. The bounds are
        // floats like the value, so "0.0001" itself compares equal to the lower one and passes.
        if (read && std::isfinite(seconds) && seconds >= 1e-4f && seconds <= 1.0f) return {};
        return fmt::format("the frame time must be a number of seconds from 0.0001 to 1, not \"{}\"", printable(text));
      },
      "SECONDS");
}

CLI::Validator amountValue(double lowest, double highest) {
  return CLI::Validator(
      [lowest, highest](std::string& text) -> std::string {
        double amount = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
        // The whole text must be used up, so "1.5x" is refused although 1.5 was read from it.
        const bool read = !text.empty() && error == std::errc() && end == text.data() + text.size();
        if (read && std::isfinite(amount) && amount >= lowest && amount <= highest) return {};
        return fmt::format("must be a number from {} to {}, not \"{}\"", lowest, highest, printable(text));
      },
      "NUMBER");
}

}  // namespace hh

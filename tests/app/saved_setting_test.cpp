/*
 * Feeds KEY=VALUE strings to parseSavedSetting from two tables, one of settings it must take and
 * one of those it must refuse with std::invalid_argument. A taken setting carries its key and
 * either a number or a text, and a refusal is told by a part of its message.
 */
#include "app/saved_setting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace hh {
namespace {

using testing::HasSubstr;

TEST(SavedSetting, TakesEachKeysKindFromTheKeyTable) {
  struct Good {
    const char* raw;
    const char* key;
    // Empty for a key whose value is text; a number key leaves the text empty instead.
    std::optional<int> number;
    const char* text;
  };
  // The value begins after the first '=', so "appVersion=a=b" keeps "a=b", and "42" stays text
  // because the key decides the kind.
  const Good good[] = {
      {"totalCoin=750", "totalCoin", 750, ""},
      {"totalCoin=-2147483648", "totalCoin", INT_MIN, ""},
      {"rocketLevel=2147483647", "rocketLevel", INT_MAX, ""},
      {"appVersion=V2", "appVersion", std::nullopt, "V2"},
      {"appVersion=a=b", "appVersion", std::nullopt, "a=b"},
      {"appVersion=", "appVersion", std::nullopt, ""},
      {"appVersion=42", "appVersion", std::nullopt, "42"},
  };
  for (const Good& g : good) {
    SCOPED_TRACE(g.raw);
    const SavedSetting s = parseSavedSetting(g.raw);
    EXPECT_EQ(s.key, g.key);
    EXPECT_EQ(s.number, g.number);
    EXPECT_EQ(s.text, g.text);
  }
}

TEST(SavedSetting, RefusesWhatTheGameWouldMisread) {
  struct Bad {
    std::string raw;
    const char* message;
  };
  const Bad bad[] = {
      {"totalCoin", "expected KEY=VALUE"},
      {"=3", "expected KEY=VALUE"},
      {"totalCoin=1e3", "plain digits"},
      {"totalCoin=+5", "plain digits"},
      {"totalCoin=0x10", "plain digits"},
      {"totalCoin= 7", "plain digits"},
      {"totalCoin=7 ", "plain digits"},
      {"totalCoin=", "plain digits"},
      {"totalCoin=-", "plain digits"},
      {"totalCoin=seven", "plain digits"},
      {"totalCoin=2147483648", "from -2147483648 to 2147483647"},
      {"totalCoin=-99999999999", "from -2147483648 to 2147483647"},
      {"totalcoin=5", "unknown key \"totalcoin\""},
      {"x=a=b", "unknown key \"x\""},
      {"\x1b[2J=1", "unknown key \"\\x1b[2J\""},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.raw);
    try {
      parseSavedSetting(b.raw);
      // Reached only when the parser returned instead of throwing.
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(b.message));
      // The last row's key holds a raw escape byte, which the message must spell out as \x1b.
      EXPECT_EQ(std::string(e.what()).find('\x1b'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace hh

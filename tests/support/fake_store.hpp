/*
 * Keeps ints and strings in one map with one set of keys, so a later set replaces the earlier
 * value whatever its type, and a getter returns its fallback both for a missing key and for a
 * value of the other type.
 */
#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store.hpp"

namespace hh::test {

// A store in memory, for engine tests that never save.
class FakeStore : public Store {
 public:
  int getInt(std::string_view key, int fallback) override {
    auto it = values_.find(std::string(key));
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
  }
  void setInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  std::string getString(std::string_view key, std::string_view fallback) override {
    auto it = values_.find(std::string(key));
    return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                   : std::string(fallback);
  }
  void setString(std::string_view key, std::string_view value) override { values_[std::string(key)] = std::string(value); }
  // True for either type: after setInt("a", 1), getString("a", "x") gives "x" though hasKey("a")
  // holds.
  bool hasKey(std::string_view key) override { return values_.count(std::string(key)) > 0; }

 private:
  std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace hh::test

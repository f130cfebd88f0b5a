#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace hh {

// The preferences store: integers and texts by key, kept between launches.
// Every write is committed before it returns, unless the file cannot take it
// just then; it is then kept and written as soon as the file can.
class Store {
 public:
  using Value = std::variant<int, std::string>;
  struct Entry {
    std::string_view key;
    Value value;
  };

  virtual ~Store() = default;
  virtual int getInt(std::string_view key, int fallback) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) = 0;

  // Writes the values as one: a store that keeps them between launches holds
  // all of them or none after the game is killed at any moment.
  virtual void setAll(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
      if (const int* number = std::get_if<int>(&e.value))
        setInt(e.key, *number);
      else
        setString(e.key, std::get<std::string>(e.value));
    }
  }

  // Called by the scene once a frame: a store holding writes that its file
  // refused tries them again here.
  virtual void retryPending() {}
};

}  // namespace hh

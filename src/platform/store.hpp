#pragma once
#include <string>
#include <string_view>

namespace hh {

// The preferences store: integers and texts by key, kept between launches.
// Every write is committed before it returns.
class Store {
 public:
  virtual ~Store() = default;
  virtual int getInt(std::string_view key, int fallback) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) = 0;
};

}  // namespace hh

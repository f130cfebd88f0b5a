#pragma once
#include <string>
#include <string_view>

namespace hh {

class Log;
class Store;

// Saved integers that must lie in a range, read at start-up. The game never
// saves one outside it, so such a value comes from a damaged or edited file:
// it reads as the nearest allowed value and is written back, so that memory
// and file agree again, and one log line tells what was mended.
class SavedRange {
 public:
  explicit SavedRange(Store& store) : store_(store) {}

  // The value saved under key (fallback when there is none), held in low..high.
  int read(std::string_view key, int fallback, int low, int high);
  // Logs "<what> out of range, read as the nearest allowed: " and every value
  // mended by this reader, if it mended any.
  void report(Log& log, std::string_view what) const;

 private:
  Store& store_;
  std::string mended_;
};

}  // namespace hh

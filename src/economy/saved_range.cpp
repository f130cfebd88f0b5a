/*
 * Each read clamps one saved integer and adds any repair to a shared text, so report belongs after
 * the last read.
 */
#include "economy/saved_range.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace hh {

int SavedRange::read(std::string_view key, int fallback, int low, int high) {
  const int saved = store_.getInt(key, fallback);
  const int value = std::clamp(saved, low, high);
  // A missing key gets written only when its fallback lies outside the range.
  if (value == saved) return value;
  store_.setInt(key, value);
  mended_ += fmt::format("{}{} {} as {}", mended_.empty() ? "" : ", ", key, saved, value);
  return value;
}

void SavedRange::report(Log& log, std::string_view what) const {
  if (!mended_.empty()) log.info(fmt::format("{} out of range, read as the nearest allowed: {}", what, mended_));
}

}  // namespace hh

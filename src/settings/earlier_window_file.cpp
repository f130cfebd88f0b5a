/*
 * Reads the window's size, mode and optional place from a TOML file, checking each value before it
 * is used. A missing file gives none silently; one that cannot be read, parsed or accepted goes
 * through unusable, which logs one line and gives none. The result is all or nothing: a bad place
 * discards a good size too.
 */
#include "settings/earlier_window_file.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <toml++/toml.h>

#include "platform/printable.hpp"
#include "platform/regular_file.hpp"

namespace hh {

namespace {

// Only a TOML integer counts, so 800.0 or "800" gives none, just as a missing key does. The range
// is checked on the 64-bit value, before the cast to int could change it.
std::optional<int> side(const toml::table& t, const char* key) {
  const std::optional<std::int64_t> v = t[key].value_exact<std::int64_t>();
  if (!v || *v < kSmallestWindowSide || *v > kLargestWindowSide) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<WindowState> unusable(const std::filesystem::path& file, const std::string& why, Log& log) {
  log.error(fmt::format("window state {}: {}; the window opens at its default size", printable(file.string()), why));
  return std::nullopt;
}

}  // namespace

std::filesystem::path earlierWindowFile(const std::filesystem::path& dataDir) { return dataDir / "window.toml"; }

std::optional<WindowState> readEarlierWindowFile(const std::filesystem::path& file, Log& log) {
  // Far more than the five keys the game wrote.
  const FileRead read = readRegularFile(file, 1 << 16);
  if (read.result == FileRead::Result::Missing) return std::nullopt;
  if (read.result == FileRead::Result::Refused) return unusable(file, read.why, log);
  toml::table t;
  try {
    t = toml::parse(read.bytes, file.string());
  } catch (const toml::parse_error& e) {
    return unusable(file, fmt::format("line {}: {}", e.source().begin.line, printable(e.description())), log);
  }
  const std::optional<int> width = side(t, "width"), height = side(t, "height");
  const std::optional<bool> fullscreen = t["fullscreen"].value_exact<bool>();
  if (!width || !height || !fullscreen)
    return unusable(file,
                    fmt::format("needs width and height from {} to {} and fullscreen true or false",
                                kSmallestWindowSide, kLargestWindowSide),
                    log);
  WindowState state{*width, *height, *fullscreen, std::nullopt};
  // The place may be left out altogether, leaving position empty, but x without y, or y without x,
  // makes the whole file unusable.
  if (t.contains("x") || t.contains("y")) {
    const std::optional<std::int64_t> x = t["x"].value_exact<std::int64_t>(), y = t["y"].value_exact<std::int64_t>();
    constexpr std::int64_t far = kFarthestWindowPlace;
    if (!x || !y || *x < -far || *x > far || *y < -far || *y > far)
      return unusable(file, "x and y, where the window was, must be two whole numbers of points", log);
    state.position = glm::ivec2{static_cast<int>(*x), static_cast<int>(*y)};
  }
  return state;
}

}  // namespace hh

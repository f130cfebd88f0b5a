/*
 * Reads and writes the window's size, full-screen state and place as a small TOML file of their
 * own. readWindowState gives none for a missing file without a word; a file it cannot use goes
 * through damaged, which moves it aside and logs why. writeWindowState writes the same keys that
 * the reader looks for.
 */
#include "settings/window_state.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <toml++/toml.h>

namespace hh {

namespace {

constexpr int kSmallest = 64, kLargest = 16384;

// A key that is missing, is not a TOML integer or is out of range gives none in the same way, so
// the caller needs one test for all three.
std::optional<int> side(const toml::table& t, const char* key) {
  const std::optional<std::int64_t> v = t[key].value_exact<std::int64_t>();
  if (!v || *v < kSmallest || *v > kLargest) return std::nullopt;
  return static_cast<int>(*v);
}

// Returns none so that readWindowState can log and leave in one statement. With the file renamed,
// the next read finds none and does not report it again. If the rename fails, the line leaves out
// where the file is kept.
std::optional<WindowState> damaged(const std::filesystem::path& file, const std::string& why, Log& log) {
  std::filesystem::path aside = file;
  aside += ".damaged";
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  log.error(fmt::format("window state {}: {}; the window opens at its default size{}", file.string(), why,
                        error ? "" : fmt::format(", and the file is kept as {}", aside.string())));
  return std::nullopt;
}

}  // namespace

std::filesystem::path windowStateFile(const std::filesystem::path& dataDir) { return dataDir / "window.toml"; }

std::optional<WindowState> readWindowState(const std::filesystem::path& file, Log& log) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  toml::table t;
  try {
    t = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    return damaged(file, fmt::format("line {}: {}", e.source().begin.line, e.description()), log);
  }
  const std::optional<int> width = side(t, "width"), height = side(t, "height");
  const std::optional<bool> fullscreen = t["fullscreen"].value_exact<bool>();
  if (!width || !height || !fullscreen)
    return damaged(file,
                   fmt::format("needs width and height from {} to {} and fullscreen true or false", kSmallest,
                               kLargest),
                   log);
  WindowState state{*width, *height, *fullscreen, std::nullopt};
  // A place is optional, but one coordinate alone makes the file damaged. Each may lie up to 4 *
  // 16384 = 65536 points either side of zero, so the casts to int below lose nothing.
  if (t.contains("x") || t.contains("y")) {
    const std::optional<std::int64_t> x = t["x"].value_exact<std::int64_t>(), y = t["y"].value_exact<std::int64_t>();
    if (!x || !y || *x < -kLargest * 4 || *x > kLargest * 4 || *y < -kLargest * 4 || *y > kLargest * 4)
      return damaged(file, "x and y, where the window was, must be two whole numbers of points", log);
    state.position = glm::ivec2{static_cast<int>(*x), static_cast<int>(*y)};
  }
  return state;
}

void writeWindowState(const std::filesystem::path& file, const WindowState& state, Log& log) {
  toml::table t{{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
  // Both go in together or not at all, as readWindowState requires.
  if (state.position) t.insert("x", state.position->x), t.insert("y", state.position->y);
  std::ofstream out(file, std::ios::trunc);
  out << "# The game's window as it was last left; the game rewrites this file.\n" << t << "\n";
  // Closing flushes what is still buffered, so a failure at that point also shows in the test of
  // out below.
  out.close();
  if (!out) log.error(fmt::format("window state {}: cannot be written; the next launch opens at this one's size",
                                  file.string()));
}

}  // namespace hh

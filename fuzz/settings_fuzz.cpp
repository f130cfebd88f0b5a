// Any bytes as a settings file: the settings, or the defaults with one clear
// line, never a crash, a hang or a raw control character; whatever is taken
// holds to what the game relies on (a banner of at most 100 characters of
// UTF-8, an upload address the uploader can use or none, a window of sides
// the window can take). A good file with the window's lines set reads back
// as the same settings with that window, its old text kept where it had no
// window table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.hpp"
#include "settings/endpoint.hpp"
#include "settings/settings_file.hpp"
#include "settings/window_lines.hpp"

namespace {

bool clean(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// The text's characters, or -1 when it is not UTF-8.
long characters(std::string_view text) {
  long count = 0;
  while (!text.empty()) {
    char32_t ignored = 0;
    const std::size_t length = hh::utf8Sequence(text, ignored);
    if (length == 0) return -1;
    text.remove_prefix(length);
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hh::Log log;
  const hh::SettingsFile got =
      hh::parseSettings({reinterpret_cast<const char*>(data), size}, "settings.toml", log);
  const std::vector<hh::Log::Line> lines = log.take();
  for (const hh::Log::Line& line : lines)
    if (!line.error || !clean(line.text) || line.text.find("settings settings.toml") != 0) std::abort();
  if (!got.valid) {
    const hh::Settings defaults;
    if (lines.size() != 1 || got.settings.bannerText != defaults.bannerText ||
        got.settings.uploadEndpoint != defaults.uploadEndpoint)
      std::abort();
    return 0;
  }
  const long banner = characters(got.settings.bannerText);
  if (banner < 0 || banner > 100) std::abort();
  if (!got.settings.uploadEndpoint.empty() && !hh::parseEndpoint(got.settings.uploadEndpoint)) std::abort();
  if (const auto& w = got.settings.window;
      w && (w->width < hh::kSmallestWindowSide || w->width > hh::kLargestWindowSide ||
            w->height < hh::kSmallestWindowSide || w->height > hh::kLargestWindowSide))
    std::abort();

  const std::string_view text{reinterpret_cast<const char*>(data), size};
  const hh::WindowState left{720, 1280, false, glm::ivec2{-30, 40}};
  const std::optional<std::string> edited = hh::withWindow(text, left);
  if (!edited) std::abort();
  if (!got.settings.window && edited->compare(0, size, text) != 0) std::abort();
  hh::Log again;
  const hh::SettingsFile back = hh::parseSettings(*edited, "settings.toml", again);
  hh::Settings wanted = got.settings;
  wanted.window = left;
  if (!back.valid || back.settings != wanted) std::abort();
  return 0;
}

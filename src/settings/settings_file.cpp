#include "settings/settings_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <toml++/toml.h>

#include "platform/data_dir.hpp"
#include "platform/printable.hpp"
#include "platform/regular_file.hpp"
#include "platform/utf8.hpp"
#include "settings/endpoint.hpp"

namespace hh {

namespace {

// Far more than any settings file the game's keys make.
constexpr std::size_t kMostSettingsBytes = 1 << 20;

// A value that cannot be used, with where it was.
struct Problem {
  std::size_t line;
  std::string key;
  std::string what;
};

std::optional<glm::vec4> parseColour(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  glm::vec4 c{1.0f};
  const std::size_t channels = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < channels; ++i) {
    unsigned byte = 0;
    const char* first = text.data() + 1 + 2 * i;
    auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
    if (ec != std::errc() || end != first + 2) return std::nullopt;
    c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
  }
  return c;
}

// Sets its field from the value, or gives why the value cannot be used. A
// value used only in part leaves a note saying so.
using Reader = std::function<std::optional<std::string>(Settings&, std::string_view, std::string& note)>;

Reader text(std::string Settings::*field) {
  return [field](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    s.*field = std::string(v);
    return std::nullopt;
  };
}

// The banner holds a few words on one line; a longer text only shrinks
// past reading, and costs every frame the time to draw it.
constexpr std::size_t kMostBannerCharacters = 100;

Reader bannerText() {
  return [](Settings& s, std::string_view v, std::string& note) -> std::optional<std::string> {
    std::string_view rest = v;
    for (std::size_t characters = 0; characters < kMostBannerCharacters && !rest.empty(); ++characters) {
      char32_t ignored = 0;
      rest.remove_prefix(std::max<std::size_t>(utf8Sequence(rest, ignored), 1));
    }
    if (!rest.empty())
      note = fmt::format("longer than {0} characters; the banner shows its first {0}", kMostBannerCharacters);
    s.bannerText = std::string(v.substr(0, v.size() - rest.size()));
    return std::nullopt;
  };
}

Reader colour(glm::vec4 Settings::*field) {
  return [field](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    auto c = parseColour(v);
    if (!c) return "expected a colour like \"#1f4e79\"";
    s.*field = *c;
    return std::nullopt;
  };
}

Reader endpoint() {
  return [](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    if (auto why = v.empty() ? std::nullopt : endpointProblem(v))
      return "expected an http:// or https:// address, or \"\", but " + *why;
    s.uploadEndpoint = std::string(v);
    return std::nullopt;
  };
}

Reader palette() {
  return [](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    if (v == "default")
      s.palette = Palette::Default;
    else if (v == "colour-blind")
      s.palette = Palette::ColourBlind;
    else
      return "expected \"default\" or \"colour-blind\"";
    return std::nullopt;
  };
}

// Every key the file may hold, by table and name; all are texts.
const std::map<std::string, std::map<std::string, Reader>>& keys() {
  static const std::map<std::string, std::map<std::string, Reader>> table{
      {"ads", {{"application_id", text(&Settings::applicationId)}, {"banner_ad_unit", text(&Settings::bannerAdUnit)}}},
      {"banner",
       {{"text", bannerText()},
        {"text_color", colour(&Settings::bannerTextColor)},
        {"background_color", colour(&Settings::bannerBackgroundColor)}}},
      {"analytics", {{"upload_endpoint", endpoint()}}},
      {"display", {{"palette", palette()}}},
  };
  return table;
}

std::optional<Problem> apply(const toml::table& root, Settings& s, std::vector<Problem>& notes) {
  for (auto&& [tableKey, node] : root) {
    const std::string name(tableKey.str());
    auto known = keys().find(name);
    if (known == keys().end()) return Problem{tableKey.source().begin.line, name, "not a setting the game knows"};
    const toml::table* table = node.as_table();
    if (!table) return Problem{tableKey.source().begin.line, name, "expected a table"};
    for (auto&& [key, value] : *table) {
      const std::string full = name + "." + std::string(key.str());
      auto reader = known->second.find(std::string(key.str()));
      if (reader == known->second.end()) return Problem{key.source().begin.line, full, "not a setting the game knows"};
      const auto* str = value.as_string();
      if (!str) return Problem{key.source().begin.line, full, "expected a text in quotes"};
      std::string note;
      if (auto what = reader->second(s, str->get(), note)) return Problem{key.source().begin.line, full, *what};
      if (!note.empty()) notes.push_back({key.source().begin.line, full, note});
    }
  }
  return std::nullopt;
}

// The key a line of the file sets, with its table ("ads.banner_ad_unit"), or
// nothing when the line sets none: how a syntax error is named by its key.
std::optional<std::string> keyAtLine(std::string_view bytes, std::size_t line) {
  std::istringstream in{std::string(bytes)};
  std::string table, text;
  for (std::size_t n = 1; n <= line && std::getline(in, text); ++n) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    if (text[first] == '[' && n < line) {
      const auto close = text.find(']', first);
      table = text.substr(first + 1, close == std::string::npos ? std::string::npos : close - first - 1);
      continue;
    }
    if (n < line) continue;
    const auto eq = text.find('=');
    if (eq == std::string::npos) return std::nullopt;
    auto last = text.find_last_not_of(" \t", eq == 0 ? 0 : eq - 1);
    if (last == std::string::npos || last < first) return std::nullopt;
    const std::string key = text.substr(first, last - first + 1);
    return table.empty() ? key : table + "." + key;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path defaultSettingsFile() { return defaultConfigDir() / "settings.toml"; }

SettingsFile readSettings(const std::filesystem::path& file, bool required, Log& log) {
  const FileRead read = readRegularFile(file, kMostSettingsBytes);
  if (read.result != FileRead::Result::Read) {
    if (read.result == FileRead::Result::Missing && !required) return {};
    const std::string why = read.result == FileRead::Result::Missing ? "no such file" : read.why;
    log.error(fmt::format("settings {}: {}; running on the default settings", printable(file.string()), why));
    return {Settings{}, false};
  }
  return parseSettings(read.bytes, file, log);
}

SettingsFile parseSettings(std::string_view bytes, const std::filesystem::path& file, Log& log) {
  toml::table root;
  try {
    root = toml::parse(bytes, file.string());
  } catch (const toml::parse_error& e) {
    const std::size_t line = e.source().begin.line;
    const auto key = keyAtLine(bytes, line);
    log.error(fmt::format("settings {}:{}: {}{}; running on the default settings", printable(file.string()), line,
                          key ? fmt::format("key \"{}\": ", printable(*key)) : "", printable(e.description())));
    return {Settings{}, false};
  }
  Settings s;
  std::vector<Problem> notes;
  if (auto problem = apply(root, s, notes)) {
    log.error(fmt::format("settings {}:{}: key \"{}\": {}; running on the default settings",
                          printable(file.string()), problem->line, printable(problem->key), problem->what));
    return {Settings{}, false};
  }
  for (const Problem& note : notes)
    log.error(fmt::format("settings {}:{}: key \"{}\": {}", printable(file.string()), note.line,
                          printable(note.key), note.what));
  return {s, true};
}

}  // namespace hh

/*
 * Turns the text of the settings file into Settings, or into the defaults plus an error line when
 * something in it cannot be used. parseSettings has toml++ build a table, and apply walks it,
 * looking up each key in the map from keys() and running the Reader found there, which checks the
 * value and sets its field. When the TOML itself is broken there is no table to walk, so
 * forEachKey scans the raw lines to name the key at fault. A new setting needs a field in Settings
 * and an entry with a Reader in keys().
 */
#include "settings/settings_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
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

// A value that cannot be used, with where it was.
struct Problem {
  // Counted from 1, as the TOML reader gives it.
  std::size_t line;
  // The table and key joined by a dot, as in "window.x", or the table's name alone when the table
  // itself is the problem.
  std::string key;
  // Goes into the log line, so a reader of a secret value must not quote that value here.
  std::string what;
};

// Takes "#rrggbb" or "#rrggbbaa". For "#1f4e79" there are (7 - 1) / 2 = 3 channels, the first 0x1f
// = 31, so 31 / 255 or about 0.12; alpha keeps the 1.0 it starts with.
std::optional<glm::vec4> parseColour(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  glm::vec4 c{1.0f};
  const std::size_t channels = (text.size() - 1) / 2;
  for (std::size_t i = 0; i < channels; ++i) {
    unsigned byte = 0;
    const char* first = text.data() + 1 + 2 * i;
    // Both digits must be used up: in "1g" the conversion succeeds but stops after the "1", so end
    // shows the bad digit where ec does not.
    auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
    if (ec != std::errc() || end != first + 2) return std::nullopt;
    c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
  }
  return c;
}

// Sets its field from the value, or gives why the value cannot be used. A
// value used only in part leaves a note saying so.
using Reader = std::function<std::optional<std::string>(Settings&, const toml::node&, std::string& note)>;
using TextReader = std::function<std::optional<std::string>(Settings&, std::string_view, std::string& note)>;

// Wraps a reader of plain text so that the check for a TOML string is made in one place; read
// never sees a value of another kind.
Reader ofText(TextReader read) {
  return [read](Settings& s, const toml::node& value, std::string& note) -> std::optional<std::string> {
    const auto* str = value.as_string();
    if (!str) return "expected a text in quotes";
    return read(s, str->get(), note);
  };
}

Reader text(std::string Settings::*field) {
  return ofText([field](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    s.*field = std::string(v);
    return std::nullopt;
  });
}

// The banner holds a few words on one line; a longer text only shrinks
// past reading, and costs every frame the time to draw it.
constexpr std::size_t kMostBannerCharacters = 100;

Reader bannerText() {
  return ofText([](Settings& s, std::string_view v, std::string& note) -> std::optional<std::string> {
    std::string_view rest = v;
    // Steps over whole characters, so that the cut never splits a UTF-8 sequence that was
    // recognised. The lower bound of 1 makes every pass use up at least one byte, whatever the
    // bytes are.
    for (std::size_t characters = 0; characters < kMostBannerCharacters && !rest.empty(); ++characters) {
      char32_t ignored = 0;
      rest.remove_prefix(std::max<std::size_t>(utf8Sequence(rest, ignored), 1));
    }
    if (!rest.empty())
      note = fmt::format("longer than {0} characters; the banner shows its first {0}", kMostBannerCharacters);
    // What is left in rest is the part cut off: with 120 ASCII letters, 20 bytes remain there and
    // the first 100 are kept. This counts as success, so the other settings still apply.
    s.bannerText = std::string(v.substr(0, v.size() - rest.size()));
    return std::nullopt;
  });
}

Reader colour(glm::vec4 Settings::*field) {
  return ofText([field](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    auto c = parseColour(v);
    if (!c) return "expected a colour like \"#1f4e79\"";
    s.*field = *c;
    return std::nullopt;
  });
}

Reader endpoint() {
  return ofText([](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    // An empty address is a valid choice that turns uploading off, so it skips the check, which
    // would find no host in it.
    if (auto why = v.empty() ? std::nullopt : endpointProblem(v))
      return "expected an http:// or https:// address, or \"\", but " + *why;
    s.uploadEndpoint = std::string(v);
    return std::nullopt;
  });
}

// The window's table, made with the defaults by its first key.
WindowState& windowOf(Settings& s) { return s.window ? *s.window : s.window.emplace(); }

Reader windowSide(int WindowState::*field) {
  return [field](Settings& s, const toml::node& value, std::string&) -> std::optional<std::string> {
    // value_exact takes a TOML integer and nothing else, so 540.0 and "540" are refused. The range
    // is checked in 64 bits, before the cast to int could lose anything.
    const std::optional<std::int64_t> v = value.value_exact<std::int64_t>();
    if (!v || *v < kSmallestWindowSide || *v > kLargestWindowSide)
      return fmt::format("expected a whole number of points from {} to {}", kSmallestWindowSide, kLargestWindowSide);
    windowOf(s).*field = static_cast<int>(*v);
    return std::nullopt;
  };
}

Reader windowPlace(int glm::ivec2::*field) {
  return [field](Settings& s, const toml::node& value, std::string&) -> std::optional<std::string> {
    const std::optional<std::int64_t> v = value.value_exact<std::int64_t>();
    if (!v || *v < -kFarthestWindowPlace || *v > kFarthestWindowPlace)
      return fmt::format("expected a whole number of points from {} to {}", -kFarthestWindowPlace,
                         kFarthestWindowPlace);
    WindowState& w = windowOf(s);
    // Whichever of x and y is read first makes the position, with 0 for the other. That 0 does not
    // reach the caller as a real place, because apply refuses a table that has just one of the
    // two.
    if (!w.position) w.position.emplace(0, 0);
    (*w.position).*field = static_cast<int>(*v);
    return std::nullopt;
  };
}

Reader palette() {
  return ofText([](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    if (v == "default")
      s.palette = Palette::Default;
    else if (v == "colour-blind")
      s.palette = Palette::ColourBlind;
    else
      return "expected \"default\" or \"colour-blind\"";
    return std::nullopt;
  });
}

Reader windowFullscreen() {
  return [](Settings& s, const toml::node& value, std::string&) -> std::optional<std::string> {
    // Only a TOML boolean passes; 1 or "true" in quotes does not.
    const std::optional<bool> v = value.value_exact<bool>();
    if (!v) return "expected true or false";
    windowOf(s).fullscreen = *v;
    return std::nullopt;
  };
}

Reader analyticsFormat() {
  return ofText([](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    if (v == "highway-hop")
      s.analyticsFormat = AnalyticsFormat::HighwayHop;
    else if (v == "posthog")
      s.analyticsFormat = AnalyticsFormat::PostHog;
    else  // not shown: it could be the key, written on the wrong line
      return "expected an upload format the game knows, \"highway-hop\" or \"posthog\", so nothing is uploaded";
    return std::nullopt;
  });
}

// Longer than any project key a server hands out.
constexpr std::size_t kLongestAnalyticsKey = 200;

// Compares with the ASCII ranges directly, so the answer does not depend on the locale and no byte
// of a multi-byte character passes.
bool isKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// The key is a secret: what is wrong with it is said without a character of it.
Reader analyticsKey() {
  return ofText([](Settings& s, std::string_view v, std::string&) -> std::optional<std::string> {
    // An empty key passes here, since only the "posthog" format needs one; apply checks that once
    // both values are known.
    if (v.size() > kLongestAnalyticsKey || !std::all_of(v.begin(), v.end(), isKeyCharacter))
      return fmt::format("expected the project's API key, at most {} letters, digits, '_', '-' and '.', so "
                         "nothing is uploaded",
                         kLongestAnalyticsKey);
    s.analyticsKey = std::string(v);
    return std::nullopt;
  });
}

// Every key the file may hold, by table and name.
const std::map<std::string, std::map<std::string, Reader>>& keys() {
  // Built on the first call and shared afterwards. The readers hold no settings of their own; the
  // Settings to fill is passed in on each call.
  static const std::map<std::string, std::map<std::string, Reader>> table{
      {"ads", {{"application_id", text(&Settings::applicationId)}, {"banner_ad_unit", text(&Settings::bannerAdUnit)}}},
      {"banner",
       {{"text", bannerText()},
        {"text_color", colour(&Settings::bannerTextColor)},
        {"background_color", colour(&Settings::bannerBackgroundColor)}}},
      {"analytics", {{"upload_endpoint", endpoint()}, {"format", analyticsFormat()}, {"key", analyticsKey()}}},
      {"window",
       {{"width", windowSide(&WindowState::width)},
        {"height", windowSide(&WindowState::height)},
        {"fullscreen", windowFullscreen()},
        {"x", windowPlace(&glm::ivec2::x)},
        {"y", windowPlace(&glm::ivec2::y)}}},
      {"display", {{"palette", palette()}}},
  };
  return table;
}

// Fills s key by key and stops at the first problem, so s may be half set when a Problem comes
// back and must then be thrown away. Notes are for values that were used in part and do not stop
// the walk. toml++ keeps a table sorted by key, so with several problems the one reported is first
// by name, not by place in the file.
std::optional<Problem> apply(const toml::table& root, Settings& s, std::vector<Problem>& notes) {
  for (auto&& [tableKey, node] : root) {
    const std::string name(tableKey.str());
    auto known = keys().find(name);
    if (known == keys().end()) return Problem{tableKey.source().begin.line, name, "not a setting the game knows"};
    const toml::table* table = node.as_table();
    if (!table) return Problem{tableKey.source().begin.line, name, "expected a table"};
    // A table with no keys still says it is there.
    if (name == "window") windowOf(s);
    for (auto&& [key, value] : *table) {
      const std::string full = name + "." + std::string(key.str());
      auto reader = known->second.find(std::string(key.str()));
      if (reader == known->second.end()) return Problem{key.source().begin.line, full, "not a setting the game knows"};
      std::string note;
      if (auto what = reader->second(s, value, note)) return Problem{key.source().begin.line, full, *what};
      if (!note.empty()) notes.push_back({key.source().begin.line, full, note});
    }
    // A place is both numbers, or none and the window opens centred.
    if (name == "window" && table->contains("x") != table->contains("y")) {
      const char* given = table->contains("x") ? "x" : "y";
      return Problem{table->get(given)->source().begin.line, std::string("window.") + given,
                     "where the window was takes both x and y"};
    }
  }
  // PostHog takes no batch without the project's key.
  if (s.analyticsFormat == AnalyticsFormat::PostHog && s.analyticsKey.empty()) {
    const toml::node_view format = root["analytics"]["format"];
    return Problem{format ? format.node()->source().begin.line : 0, "analytics.key",
                   "the \"posthog\" format needs the project's API key, so nothing is uploaded"};
  }
  return std::nullopt;
}

// The key a line sets, with the table it is in ("ads.banner_ad_unit"), or
// nothing when the line sets none.
std::optional<std::string> keyOfLine(const std::string& text, const std::string& table) {
  const auto first = text.find_first_not_of(" \t");
  const auto eq = text.find('=');
  if (first == std::string::npos || eq == std::string::npos) return std::nullopt;
  // With the '=' at 0, eq - 1 would wrap round to a huge number, so the search then starts at 0.
  auto last = text.find_last_not_of(" \t", eq == 0 ? 0 : eq - 1);
  if (last == std::string::npos || last < first) return std::nullopt;
  const std::string key = text.substr(first, last - first + 1);
  return table.empty() ? key : table + "." + key;
}

// Calls back with each line's number and the key it sets, until told to stop.
void forEachKey(std::string_view bytes, const std::function<bool(std::size_t, const std::optional<std::string>&)>& go) {
  std::istringstream in{std::string(bytes)};
  std::string table, text;
  for (std::size_t n = 1; std::getline(in, text); ++n) {
    const auto first = text.find_first_not_of(" \t");
    // A header sets no key itself, but the name between its brackets becomes the prefix for the
    // lines below it. Without a closing bracket, the rest of the line is taken as the name.
    if (first != std::string::npos && text[first] == '[') {
      const auto close = text.find(']', first);
      if (!go(n, std::nullopt)) return;
      table = text.substr(first + 1, close == std::string::npos ? std::string::npos : close - first - 1);
      continue;
    }
    // Blank lines and comments are still reported, with no key, so that the callback sees every
    // line number and can stop at the one it wants.
    if (!go(n, first == std::string::npos || text[first] == '#' ? std::nullopt : keyOfLine(text, table))) return;
  }
}

// The key a line of the file sets: how a syntax error is named by its key.
std::optional<std::string> keyAtLine(std::string_view bytes, std::size_t line) {
  std::optional<std::string> found;
  forEachKey(bytes, [&](std::size_t n, const std::optional<std::string>& key) {
    if (n == line) found = key;
    // Ends the scan at the wanted line. The result stays empty when that line sets no key or is
    // never reached.
    return n < line;
  });
  return found;
}

// The parser quotes the text it stopped at, which from the analytics key on
// may be part of that secret: there its quotes are left out.
std::string describedWithoutSecret(std::string_view bytes, std::size_t line, std::string description) {
  bool secretBefore = false;
  forEachKey(bytes, [&](std::size_t n, const std::optional<std::string>& key) {
    // The table may be written inline, key and all, on one line.
    if (key == "analytics.key" || key == "analytics") secretBefore = true;
    return n < line && !secretBefore;
  });
  if (!secretBefore) return description;
  std::string shown;
  bool quoted = false;
  // Each opening quote mark becomes "(not shown)" and everything up to the closing one is dropped:
  // "expected 'a', saw 'b'" turns into "expected (not shown), saw (not shown)". After a quote mark
  // with no partner, all the rest is dropped.
  for (const char c : description) {
    if (c == '\'') {
      shown += quoted ? "" : "(not shown)";
      quoted = !quoted;
    } else if (!quoted) {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::filesystem::path defaultSettingsFile() { return defaultConfigDir() / "settings.toml"; }

SettingsFile readSettings(const std::filesystem::path& file, bool required, Log& log) {
  const FileRead read = readRegularFile(file, kMostSettingsBytes);
  if (read.result != FileRead::Result::Read) {
    // The empty result has valid set to true: a missing file that nobody asked for is a normal
    // start, while every other failure below gives false.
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
    // The parser gives a line but no key, so the key is looked up in the raw text and left out of
    // the message when that line sets none.
    const std::size_t line = e.source().begin.line;
    const auto key = keyAtLine(bytes, line);
    log.error(fmt::format("settings {}:{}: {}{}; running on the default settings", printable(file.string()), line,
                          key ? fmt::format("key \"{}\": ", printable(*key)) : "",
                          printable(describedWithoutSecret(bytes, line, std::string(e.description())))));
    return {Settings{}, false};
  }
  Settings s;
  std::vector<Problem> notes;
  // One unusable value discards s as a whole, together with any notes, so the game never runs on a
  // mix of the file's values and the defaults caused by an error.
  if (auto problem = apply(root, s, notes)) {
    log.error(fmt::format("settings {}:{}: key \"{}\": {}; running on the default settings",
                          printable(file.string()), problem->line, printable(problem->key), problem->what));
    return {Settings{}, false};
  }
  // Notes are logged, yet the settings stand and the result is still valid.
  for (const Problem& note : notes)
    log.error(fmt::format("settings {}:{}: key \"{}\": {}", printable(file.string()), note.line,
                          printable(note.key), note.what));
  return {s, true};
}

}  // namespace hh

#include "settings/window_lines.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>
#include <toml++/toml.h>

namespace hh {

namespace {

struct Edit {
  std::size_t from, to;  // bytes of the text replaced
  std::string with;
};

// Where each line starts, in bytes; one more for the end of the text.
std::vector<std::size_t> lineStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(i + 1);
  return starts;
}

// The byte at a line and column as the TOML reader counts them, both from 1
// and the column in characters.
std::size_t byteAt(std::string_view text, const std::vector<std::size_t>& starts, const toml::source_position& p) {
  std::size_t at = starts[std::min<std::size_t>(p.line - 1, starts.size() - 1)];
  for (std::size_t column = 1; column < p.column && at < text.size(); ++column) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// The table's keys as the game writes them, in order.
std::vector<std::pair<std::string, std::string>> valuesOf(const WindowState& s) {
  std::vector<std::pair<std::string, std::string>> values{
      {"width", std::to_string(s.width)}, {"height", std::to_string(s.height)}, {"fullscreen", s.fullscreen ? "true" : "false"}};
  if (s.position) values.insert(values.end(), {{"x", std::to_string(s.position->x)}, {"y", std::to_string(s.position->y)}});
  return values;
}

bool startsAHeader(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '[';
}

}  // namespace

std::optional<std::string> withWindow(std::string_view text, const WindowState& state) {
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
  const std::string newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  const auto values = valuesOf(state);
  std::string out(text);
  const bool endsInNewline = text.empty() || text.back() == '\n';

  const toml::table* window = root["window"].as_table();
  if (!window) {
    if (!endsInNewline) out += newline;
    if (!text.empty()) out += newline;
    out += "# The window as it was last left; the game keeps these lines up to date." + newline + "[window]" + newline;
    for (const auto& [key, value] : values) out += key + " = " + value + newline;
    return out;
  }

  const std::vector<std::size_t> starts = lineStarts(text);
  auto lineText = [&](std::size_t line) {
    const std::size_t from = starts[line - 1], to = line < starts.size() ? starts[line] : text.size();
    return text.substr(from, to - from);
  };
  std::vector<Edit> edits;
  if (window->is_inline()) {
    std::string fresh = "{ ";
    for (const auto& [key, value] : values) fresh += (fresh.size() > 2 ? ", " : "") + key + " = " + value;
    edits.push_back({byteAt(text, starts, window->source().begin), byteAt(text, starts, window->source().end),
                     fresh + " }"});
  } else {
    // Under a [window] header the new keys go just below it; dotted keys
    // (window.width = ...) get their new ones after the last of them.
    const bool header = startsAHeader(lineText(window->source().begin.line));
    std::size_t below = window->source().begin.line;
    if (!header)
      for (auto&& [key, node] : *window) below = std::max<std::size_t>(below, node.source().end.line);
    std::string added;
    for (const auto& [key, value] : values) {
      if (const toml::node* there = window->get(key))
        edits.push_back({byteAt(text, starts, there->source().begin), byteAt(text, starts, there->source().end), value});
      else
        added += (header ? "" : "window.") + key + " = " + value + newline;
    }
    if (!added.empty()) {
      const std::size_t at = below < starts.size() ? starts[below] : text.size();
      edits.push_back({at, at, (at == text.size() && !endsInNewline ? newline : "") + added});
    }
  }
  // From the end back, so that each edit's bytes are still where they were found.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from > b.from; });
  for (const Edit& e : edits) out.replace(e.from, e.to - e.from, e.with);
  return out;
}

}  // namespace hh

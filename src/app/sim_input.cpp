/*
 * Turns JSON-lines text into a list of input actions, refusing the whole input at the first bad
 * line. readInputFile opens the file and hands the stream to readInput, which passes each
 * non-blank line to parseLine and puts the input's name and the line number in front of what
 * parseLine complains about. byFrame then regroups a finished list so that the actions of one
 * frame can be looked up.
 */
#include "app/sim_input.hpp"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/printable.hpp"
#include "scene/screens/all_screens.hpp"

namespace hh {

namespace {

const std::map<std::string, Key, std::less<>> kKeys{
    {"left", Key::Left},     {"right", Key::Right},   {"up", Key::Up},
    {"down", Key::Down},     {"escape", Key::Escape}, {"pause", Key::Pause}};
const std::map<std::string, TouchPhase, std::less<>> kPhases{{"began", TouchPhase::Began},
                                                             {"moved", TouchPhase::Moved},
                                                             {"stationary", TouchPhase::Stationary},
                                                             {"ended", TouchPhase::Ended},
                                                             {"cancelled", TouchPhase::Cancelled}};
// The message for an unknown call spells these names out by hand, so a change here has to be made
// there too.
const std::array<const char*, 4> kCalls{"initGame", "resetGame", "pauseGame", "unpauseGame"};

// The maps are sorted, so the names come out alphabetically: kPhases gives "began, cancelled,
// ended, moved, stationary".
template <class Map>
std::string choices(const Map& map) {
  std::string out;
  for (const auto& [name, value] : map) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// The field must be present, because reading a missing key of a const object is undefined.
// parseLine calls this only after contains has said yes.
std::string text(const nlohmann::json& line, const char* field) {
  if (!line[field].is_string()) throw std::runtime_error(fmt::format("\"{}\" must be a text", field));
  return line[field].get<std::string>();
}

float coordinate(const nlohmann::json& line, const char* field) {
  if (!line.contains(field)) throw std::runtime_error(fmt::format("a touch needs \"{}\"", field));
  if (!line[field].is_number()) throw std::runtime_error(fmt::format("\"{}\" must be a number", field));
  return line[field].get<float>();
}

InputAction parseLine(const std::string& raw) {
  // With exceptions turned off a syntax error comes back as a discarded value. The library's own
  // parse error is not a std::runtime_error, so it would pass readInput's catch and lose the line
  // number.
  const nlohmann::json line = nlohmann::json::parse(raw, nullptr, false);
  if (line.is_discarded()) throw std::runtime_error("not valid JSON");
  if (!line.is_object()) throw std::runtime_error("not a JSON object");
  if (!line.contains("frame")) throw std::runtime_error("no \"frame\"");
  if (!line["frame"].is_number_integer() || line["frame"].get<long long>() < 1)
    throw std::runtime_error("\"frame\" must be a whole number from 1");

  InputAction a;
  // Capped before the cast so that a huge frame cannot overflow int: 5000000000 becomes
  // 1073741824.
  a.frame = static_cast<int>(std::min<long long>(line["frame"].get<long long>(), 1LL << 30));
  int actions = 0;
  // Counts the fields present, whatever their values, so the branches below can rely on exactly
  // one being there.
  for (const char* field : {"key", "touch", "click", "call"}) actions += line.contains(field) ? 1 : 0;
  if (actions == 0) throw std::runtime_error("no action: expected one of \"key\", \"touch\", \"click\", \"call\"");
  if (actions > 1) throw std::runtime_error("more than one action on one line");

  if (line.contains("key")) {
    const std::string k = text(line, "key");
    auto it = kKeys.find(k);
    if (it == kKeys.end())
      throw std::runtime_error(fmt::format("unknown key \"{}\" (one of {})", printable(k), choices(kKeys)));
    a.kind = InputAction::Kind::Key;
    a.key = it->second;
  } else if (line.contains("touch")) {
    const std::string p = text(line, "touch");
    auto it = kPhases.find(p);
    if (it == kPhases.end())
      throw std::runtime_error(fmt::format("unknown touch phase \"{}\" (one of {})", printable(p), choices(kPhases)));
    a.kind = InputAction::Kind::Touch;
    a.touch = {it->second, {coordinate(line, "x"), coordinate(line, "y")}};
  } else if (line.contains("click")) {
    a.kind = InputAction::Kind::Click;
    a.name = text(line, "click");
    if (!screens::isButtonName(a.name)) throw std::runtime_error(fmt::format("unknown button \"{}\"", printable(a.name)));
  } else {
    a.kind = InputAction::Kind::Call;
    a.name = text(line, "call");
    bool known = false;
    for (const char* c : kCalls) known = known || a.name == c;
    if (!known)
      throw std::runtime_error(
          fmt::format("unknown call \"{}\" (one of initGame, resetGame, pauseGame, unpauseGame)", printable(a.name)));
  }
  return a;
}

}  // namespace

std::vector<InputAction> readInput(std::istream& in, std::string_view name) {
  std::vector<InputAction> actions;
  std::string raw;
  // The number goes up for blank lines too, so it matches what an editor shows.
  for (int number = 1; std::getline(in, raw); ++number) {
    if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are fine
    try {
      actions.push_back(parseLine(raw));
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(fmt::format("{}: line {}: {}", printable(name), number, e.what()));
    }
  }
  // The end of the input also stops getline, but a read error sets bad; without this a half-read
  // input would pass as complete.
  if (in.bad()) throw std::runtime_error(fmt::format("{}: could not be read to the end", printable(name)));
  return actions;
}

std::vector<InputAction> readInputFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(fmt::format("cannot read input file {}", printable(file.string())));
  return readInput(in, file.string());
}

std::map<int, std::vector<InputAction>> byFrame(const std::vector<InputAction>& actions) {
  std::map<int, std::vector<InputAction>> frames;
  // The map sorts the frames, so the lines of a file need not be in frame order.
  for (const InputAction& a : actions) frames[a.frame].push_back(a);
  return frames;
}

}  // namespace hh

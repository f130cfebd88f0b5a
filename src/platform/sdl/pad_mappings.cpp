/*
 * Hands a file of gamepad mapping lines to SDL in one load, then walks the same bytes again to
 * find the lines SDL could not use. The load returns only a count of new mappings, so the second
 * pass has to come after it: it asks SDL line by line whether a mapping for that GUID is now
 * known. The outcome is at most one log line.
 */
#include "platform/sdl/pad_mappings.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/printable.hpp"
#include "platform/regular_file.hpp"

namespace hh::sdl {

namespace {

// The community's database of every known pad is under 1 MiB.
constexpr std::size_t kMostMappingBytes = 8 << 20;

// Why SDL cannot use a line it was given, now that the file is in; none for
// a good line or one meant for another system.
std::optional<std::string> problemOf(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t platform = line.find("platform:");
  if (platform == std::string::npos) return "names no platform (\"platform:Linux,\"), so SDL skips it";
  const std::size_t end = line.find(',', platform);
  if (end == std::string::npos) return "its platform has no comma after it, so SDL skips it";
  // Nine is the length of "platform:", so "platform:Linux," yields "Linux".
  const std::string system = line.substr(platform + 9, end - platform - 9);
  // Tested before the GUID, so a line for another system is never reported, whatever its GUID
  // looks like.
  if (SDL_strcasecmp(system.c_str(), SDL_GetPlatform()) != 0) return std::nullopt;
  const std::string guid = line.substr(0, line.find(','));
  if (guid.size() != 32 || guid.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return "does not start with a GUID of 32 hex digits";
  char* kept = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
  if (!kept) return "is not a mapping SDL takes";
  // SDL hands over a string of its own making, which the caller must free.
  SDL_free(kept);
  return std::nullopt;
}

}  // namespace

void addPadMappings(const std::filesystem::path& file, Log& log) {
  const FileRead read = readRegularFile(file, kMostMappingBytes);
  if (read.result == FileRead::Result::Missing) return;
  const std::string name = printable(file.string());
  if (read.result == FileRead::Result::Refused)
    return log.error(fmt::format("gamepad mappings {}: {}; the pads use SDL's own mappings", name, read.why));
  if (read.bytes.empty()) return;
  // What SDL_GameControllerAddMappingsFromFile does, over the bytes read
  // without waiting on the file.
  const int added = SDL_GameControllerAddMappingsFromRW(
      SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
  if (added < 0)
    return log.error(fmt::format("gamepad mappings {}: {}; the pads use SDL's own mappings", name,
                                 printable(SDL_GetError())));
  std::istringstream lines(read.bytes);
  std::size_t number = 0, bad = 0, firstBad = 0;
  std::string line, why;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number reported matches the one a text editor
    // shows.
    ++number;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    if (const std::optional<std::string> problem = problemOf(line)) {
      // Only the first bad line's number and reason are kept; with three bad lines the message
      // adds "and 2 more".
      if (bad++ == 0) firstBad = number, why = *problem;
    }
  }
  if (bad > 0)
    return log.error(fmt::format("gamepad mappings {}:{}: the line {}{}; the file's other lines are in", name,
                                 firstBad, why, bad > 1 ? fmt::format(" (and {} more lines cannot be used)", bad - 1) : ""));
  log.info(fmt::format("gamepad mappings {}: in, {} of them for pads SDL did not know", name, added));
}

}  // namespace hh::sdl

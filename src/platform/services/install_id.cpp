/*
 * Keeps one random id per install in a small file. A good id is read back and returned as it
 * stands; a missing file leads straight to a new id, and a damaged one is first moved aside. Both
 * of those paths end in the same helper, which returns the new id even when it cannot be written,
 * so the caller gets an id in every case.
 */
#include "platform/services/install_id.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/printable.hpp"
#include "platform/regular_file.hpp"

namespace hh {

namespace {

// Far more than the one line an id takes: a larger file is read no further.
constexpr std::size_t kMostIdBytes = 4096;
constexpr std::size_t kIdLength = 36;

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool written(const std::filesystem::path& file, const std::string& id) {
  std::filesystem::path fresh = file;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::trunc | std::ios::binary);
    out << id << '\n';
    // Closing flushes the buffer, so a full disk shows up in the check below, before the old file
    // is replaced.
    out.close();
    if (!out) return false;
  }
  // Renamed into place, so that a launch cut short leaves the old file or
  // the whole new one.
  std::error_code error;
  std::filesystem::rename(fresh, file, error);
  if (!error) return true;
  std::filesystem::remove(fresh, error);
  return false;
}

// An empty damage text means there was simply no file, and a successful write then logs nothing.
std::string madeAndWritten(const std::filesystem::path& file, const std::string& damage, Log& log) {
  const std::string id = newInstallId();
  std::error_code error;
  // The error is not looked at here: without the folder, the write below fails and is reported.
  std::filesystem::create_directories(file.parent_path(), error);
  if (!written(file, id))
    log.error(fmt::format("install id {}: {}cannot be written; the events of this launch carry an id of their own",
                          printable(file.string()), damage.empty() ? "" : damage + ", and a new one "));
  else if (!damage.empty())
    log.error(fmt::format("install id {}: {}; a new id is made", printable(file.string()), damage));
  return id;
}

}  // namespace

std::string newInstallId() {
  std::random_device source;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const std::uint32_t word = source();
    // Lowest byte first: 0x11223344 is stored as 44, 33, 22, 11.
    for (std::size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  // Keeps the low four bits: 0xab becomes 0x4b, so the digit written first is 4.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // the standard's variant
  std::string id;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before these bytes land at text positions 8, 13, 18 and 23, the ones isInstallId()
    // checks.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += fmt::format("{:02x}", bytes[i]);
  }
  return id;
}

bool isInstallId(std::string_view text) {
  if (text.size() != kIdLength) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !isLowerHex(text[i])) return false;
  }
  // Positions 14 and 19 hold the high digits of bytes 6 and 8, where the version and variant bits
  // were set.
  return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

std::filesystem::path installIdFile(const std::filesystem::path& dataDir) { return dataDir / "install-id"; }

std::string keptInstallId(const std::optional<std::filesystem::path>& file, Log& log) {
  if (!file) return newInstallId();
  const FileRead read = readRegularFile(*file, kMostIdBytes);
  if (read.result == FileRead::Result::Missing) return madeAndWritten(*file, "", log);
  if (read.result == FileRead::Result::Read) {
    std::string_view line = read.bytes;
    // Only one newline is dropped, so a line ending in "\r\n" does not pass as an id.
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (isInstallId(line)) return std::string(line);
  }
  const std::string why = read.result == FileRead::Result::Refused ? read.why : "holds no id the game made";
  std::filesystem::path aside = *file;
  aside += ".damaged";
  std::error_code error;
  // An older damaged copy makes way; a folder with anything in it does not.
  std::filesystem::remove(aside, error);
  // This overwrites the error from the removal, so the message depends on the move alone.
  std::filesystem::rename(*file, aside, error);
  return madeAndWritten(
      *file, error ? why : fmt::format("{}; moved aside to {}", why, printable(aside.filename().string())), log);
}

}  // namespace hh

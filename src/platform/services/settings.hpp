#pragma once
#include "platform/services/linked.hpp"
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/log.hpp"

namespace hh {

// The game's settings, with the defaults it runs on when the settings file
// is missing or bad. None of them is a secret.
//
//   [ads]
//   application_id = "house-highway-hop"
//   banner_ad_unit = "house-banner-bottom"
//   [banner]
//   text = "Highway Hop: jump the traffic, grab the coins!"   # at most 100 characters shown
//   text_color = "#ffffff"          # "#rrggbb" or "#rrggbbaa"
//   background_color = "#1f4e79"
//   [analytics]
//   upload_endpoint = ""            # an http(s) address; empty: nothing is sent
struct Settings {
  std::string applicationId = "house-highway-hop";
  std::string bannerAdUnit = "house-banner-bottom";
  std::string bannerText = "Highway Hop: jump the traffic, grab the coins!";
  glm::vec4 bannerTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 bannerBackgroundColor{0x1f / 255.0f, 0x4e / 255.0f, 0x79 / 255.0f, 1.0f};
  std::string uploadEndpoint;
};

struct SettingsFile {
  Settings settings;
  // False when the file was there (or asked for) but could not be used.
  bool valid = true;
};

// settings.toml in the default config folder.
std::filesystem::path defaultSettingsFile();

// Reads the file. A missing file gives the defaults, silently unless it was
// asked for by name (required). A file that cannot be read, is not a regular
// file (a folder, a FIFO, a device), is over 1 MiB, is not TOML, has a key
// the game does not know or a value of the wrong kind gives all the defaults
// and one error line naming the file, the line and the key.
SettingsFile readSettings(const std::filesystem::path& file, bool required, Log& log);

// The same for bytes already read from the file, which names them in the lines.
SettingsFile parseSettings(std::string_view bytes, const std::filesystem::path& file, Log& log);

}  // namespace hh

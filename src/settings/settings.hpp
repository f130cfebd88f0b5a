#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace hh {

// How the road's traffic and pickups are painted: in the game's own colours,
// or in colours that stay apart under each common colour blindness, with
// markings that tell the pickups from the traffic without colour.
enum class Palette { Default, ColourBlind };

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
//   [display]
//   palette = "default"             # or "colour-blind"
struct Settings {
  std::string applicationId = "house-highway-hop";
  std::string bannerAdUnit = "house-banner-bottom";
  std::string bannerText = "Highway Hop: jump the traffic, grab the coins!";
  glm::vec4 bannerTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 bannerBackgroundColor{0x1f / 255.0f, 0x4e / 255.0f, 0x79 / 255.0f, 1.0f};
  std::string uploadEndpoint;
  Palette palette = Palette::Default;
};

}  // namespace hh

#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "settings/window_state.hpp"

namespace hh {

// How a batch of analytics events is written: the game's own JSON, or the
// batch capture API of PostHog, the open-source analytics server.
enum class AnalyticsFormat { HighwayHop, PostHog };

struct AnalyticsUpload {
  std::string endpoint{};  // empty: nothing is sent
  AnalyticsFormat format = AnalyticsFormat::HighwayHop;
  std::string key{};  // PostHog's project key; never logged
};

// How the road's traffic and pickups are painted: in the game's own colours,
// or in colours that stay apart under each common colour blindness, with
// markings that tell the pickups from the traffic without colour.
enum class Palette { Default, ColourBlind };

// The game's settings, with the defaults it runs on when the settings file
// is missing or bad. The analytics key is the one secret among them: no line
// the game writes ever shows it.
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
//   format = "highway-hop"          # or "posthog": PostHog's batch capture API
//   key = ""                        # the PostHog project's API key ("phc_...")
//   [window]                        # kept by the game as the window was left
//   width = 540                     # points, 64 to 16384
//   height = 960
//   fullscreen = false
//   x = 100                         # where it was, with y; none: centred
//   y = 40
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
  AnalyticsFormat analyticsFormat = AnalyticsFormat::HighwayHop;
  std::string analyticsKey;
  // None when the file has no [window] table.
  std::optional<WindowState> window;
  bool operator==(const Settings&) const = default;
};

// Where and how the analytics events go, as the settings say.
inline AnalyticsUpload analyticsUploadOf(const Settings& s) {
  return {s.uploadEndpoint, s.analyticsFormat, s.analyticsKey};
}

}  // namespace hh

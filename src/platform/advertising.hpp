#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace hh {

// The standard banner size, in density-independent points.
inline constexpr glm::vec2 kBannerSize{320.0f, 50.0f};

enum class AdPosition { Bottom };

// A banner placement and what it shows: all the renderer needs to draw it.
// The game keeps it for as long as it runs.
struct BannerView {
  std::string adUnit;
  glm::vec2 size = kBannerSize;
  AdPosition position = AdPosition::Bottom;
  // Set once an advertisement has loaded into it; until then nothing shows.
  bool loaded = false;
  std::string text;
  glm::vec4 textColor{1.0f};
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// The default request: no options.
struct AdRequest {};

// A banner-advertising service. Frame thread only.
class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void initialize(std::string_view applicationId) = 0;
  // The view lives as long as the service.
  virtual BannerView& createBanner(std::string_view adUnit, glm::vec2 size, AdPosition position) = 0;
  virtual void load(BannerView& view, const AdRequest& request) = 0;
};

}  // namespace hh

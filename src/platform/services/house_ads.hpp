#pragma once
#include "platform/services/linked.hpp"
#include <memory>
#include <vector>

#include "platform/advertising.hpp"

namespace hh {

// Our own banner: no network, no tracking. Loading fills the view with the
// house advertisement's text and colours, which the renderer draws.
class HouseAds final : public Advertising {
 public:
  struct Look {
    std::string text;
    glm::vec4 textColor;
    glm::vec4 backgroundColor;
  };
  explicit HouseAds(Look look) : look_(std::move(look)) {}

  void initialize(std::string_view applicationId) override { applicationId_ = applicationId; }
  BannerView& createBanner(std::string_view adUnit, glm::vec2 size, AdPosition position) override;
  void load(BannerView& view, const AdRequest& request) override;

  const std::string& applicationId() const { return applicationId_; }
  // Every banner created, oldest first: what there is to draw.
  const std::vector<std::unique_ptr<BannerView>>& banners() const { return banners_; }
  int loadsRequested() const { return loads_; }

 private:
  Look look_;
  std::string applicationId_;
  std::vector<std::unique_ptr<BannerView>> banners_;
  int loads_ = 0;
};

}  // namespace hh

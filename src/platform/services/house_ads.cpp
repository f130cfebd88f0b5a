/*
 * Serves banners that all share one fixed look, filled in during the load call itself.
 */
#include "platform/services/house_ads.hpp"

namespace hh {

BannerView& HouseAds::createBanner(std::string_view adUnit, glm::vec2 size, AdPosition position) {
  auto view = std::make_unique<BannerView>();
  view->adUnit = adUnit;
  view->size = size;
  view->position = position;
  // Each view has its own allocation, so references handed out survive the vector's growth.
  banners_.push_back(std::move(view));
  return *banners_.back();
}

void HouseAds::load(BannerView& view, const AdRequest&) {
  ++loads_;
  view.text = look_.text;
  view.textColor = look_.textColor;
  view.backgroundColor = look_.backgroundColor;
  view.loaded = true;
}

}  // namespace hh

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/advertising.hpp"

namespace hh {

// No advertising service: a banner keeps the place it was given, but no
// advertisement ever loads into it, so nothing shows.
class NullAdvertising final : public Advertising {
 public:
  void initialize(std::string_view) override {}
  BannerView& createBanner(std::string_view adUnit, glm::vec2 size, AdPosition position) override {
    BannerView& view = *banners_.emplace_back(std::make_unique<BannerView>());
    view.adUnit = adUnit;
    view.size = size;
    view.position = position;
    return view;
  }
  void load(BannerView&, const AdRequest&) override {}

 private:
  std::vector<std::unique_ptr<BannerView>> banners_;
};

}  // namespace hh

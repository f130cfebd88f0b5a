#pragma once
#include <string>

#include "platform/advertising.hpp"
#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

// Starts the advertising service and shows one banner at the bottom of the
// screen for as long as the game runs. The two identifiers are settings.
class AdManager : public Component {
 public:
  AdManager(Scene& scene, Advertising& ads) : scene_(scene), ads_(ads) {}
  ~AdManager() override;
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  // The one ad manager, once started.
  static AdManager* Instance;

  GameObject gameObject;
  // The widget that shows the banner view on screen.
  Banner* banner = nullptr;
  std::string applicationId;
  std::string bannerAdUnit;

  void start() override;
  void RequestBanner();

 private:
  Scene& scene_;
  Advertising& ads_;
  BannerView* bannerView = nullptr;
};

}  // namespace hh

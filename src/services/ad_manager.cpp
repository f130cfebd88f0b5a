/*
 * Starts the advertising service, asks it for a bottom banner and hands the view to the banner
 * widget, if one is set. start publishes the component as Instance; the destructor clears that
 * only while it still points here.
 */
#include "services/ad_manager.hpp"

namespace hh {

AdManager* AdManager::Instance = nullptr;

AdManager::~AdManager() {
  if (Instance == this) Instance = nullptr;
}

void AdManager::start() {
  scene_.log().info("Ad Manager Starting");
  Instance = this;
  scene_.keepAcrossScenes(gameObject);
  ads_.initialize(applicationId);
  RequestBanner();
  scene_.log().info("initializing banner");
}

void AdManager::RequestBanner() {
  bannerView = &ads_.createBanner(bannerAdUnit, kBannerSize, AdPosition::Bottom);
  if (banner) banner->view = bannerView;
  scene_.log().info("AdUnit: " + bannerAdUnit);
  const AdRequest request;
  ads_.load(*bannerView, request);
}

}  // namespace hh

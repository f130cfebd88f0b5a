#include "collectibles/coin_manager.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <string>

#include "collectibles/pickup_shapes.hpp"
#include "run/road.hpp"

namespace hh {

void CoinManager::start() {
  coinTag = 0;
  coinObj.setActive(false);
  diamondObj.setActive(false);
  // For each traffic pattern, the pickup lanes that may sit low on the road;
  // a pickup in any other lane sits raised so that the car can jump for it.
  curve = {{{0}, {2, 3, 6}, {1, 3, 5}, {1, 2, 4}, {3}, {2}, {1}, {0}}};
}

int CoinManager::coinOrientation(int carPattern, int lane) {
  // Drawn first on every call, so that the game's run of random numbers does
  // not depend on which rule answers.
  const int r = scene_.random().range(0, 2);
  if (carPattern == 0) return r;
  if (carPattern == 7) return 1;
  // Traffic patterns only run 0 to 7; nothing passes another one.
  if (carPattern < 0 || carPattern > 7) return 1;
  const std::vector<int>& free = curve[static_cast<std::size_t>(carPattern)];
  if (std::find(free.begin(), free.end(), lane) != free.end()) return r;
  return 1;
}

GameObject CoinManager::getDiamond(int carPattern, int lane) {
  const int h = coinOrientation(carPattern, lane);
  return CreateDiamond(laneX(lane), h == 1 ? kRaisedHeight : 0.0f, kSpawnZ);
}

CoinRow CoinManager::getCoins(int carPattern, int coinPattern, float speed) {
  CoinRow row;
  const int h = coinOrientation(carPattern, coinPattern);
  const float a = h == 1 ? kRaisedHeight : 0.0f;
  if (coinPattern == 0) {
    // An empty row still takes its place in the list of rows.
    row.push_back(scene_.create());
    return row;
  }
  for (int lane : lanesOf(coinPattern))
    for (const ArcPoint& p : kCoinArc) row.push_back(CreateCoin(laneX(lane), p.height * a, kSpawnZ + p.along * speed));
  return row;
}

GameObject CoinManager::CreateCoin(float x, float y, float z) {
  GameObject c = scene_.spawn(coinObj, {x, y, z}, fmt::format("C{}", coinTag));
  c.setTag("Coin");
  coinTag += 1;
  return c;
}

GameObject CoinManager::CreateDiamond(float x, float y, float z) {
  // A diamond takes a coin number too, so the coin names after it skip one.
  coinTag += 1;
  return scene_.spawn(diamondObj, {x, y, z}, "Diamond");
}

}  // namespace hh

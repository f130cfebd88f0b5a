#pragma once
#include <array>
#include <vector>

#include "collectibles/pickup_shapes.hpp"
#include "platform/component.hpp"
#include "platform/inplace_vector.hpp"
#include "platform/scene.hpp"

namespace hh {

// The coins spawned together for one row (or one placeholder), near to far:
// nine a lane, in three lanes at most.
using CoinRow = InplaceVector<GameObject, 3 * kCoinArc.size()>;

// Builds coin rows and diamonds, and decides for every pickup whether it sits
// low on the road or raised over the traffic.
class CoinManager : public Component {
 public:
  explicit CoinManager(Scene& scene) : scene_(scene) {}

  GameObject coinObj;
  GameObject diamondObj;

  void start() override;
  // 0 (low) or 1 (raised) for a pickup in a lane number (or, for a coin row,
  // a lane pattern) beside a row of traffic pattern. Always makes one random
  // draw.
  int coinOrientation(int carPattern, int lane);
  // A coin row: nine coins per lane of the coin pattern, near to far, or one
  // placeholder for pattern 0.
  CoinRow getCoins(int carPattern, int coinPattern, float speed);
  GameObject getDiamond(int carPattern, int lane);
  void resetCoinTag() { coinTag = 0; }
  int nextCoinNumber() const { return coinTag; }

 private:
  GameObject CreateCoin(float x, float y, float z);
  GameObject CreateDiamond(float x, float y, float z);

  Scene& scene_;
  std::array<std::vector<int>, 8> curve;
  int coinTag = 0;
};

}  // namespace hh

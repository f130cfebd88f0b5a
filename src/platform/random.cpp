#include "platform/random.hpp"

namespace hh {

int Random::range(int min, int max) {
  if (max <= min) return min;
  const std::uint32_t bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Reject the low values that would make some remainders more likely.
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const std::uint32_t r = engine_();
    if (r >= threshold) return static_cast<int>(static_cast<std::int64_t>(min) + r % bound);
  }
}

}  // namespace hh

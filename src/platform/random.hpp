#pragma once
#include <cstdint>
#include <pcg_random.hpp>

namespace hh {

// The one shared random generator. The bounded draw is our own, so that a seed
// gives the same game with every compiler and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // A uniform integer in [min, max); min when the range is empty.
  int range(int min, int max);

 private:
  pcg32 engine_;
};

}  // namespace hh

/*
 * Gives each place in the order to one caller, skipping passes already reached.
 */
#include "app/warm_up_passes.hpp"

namespace hh {

std::optional<unsigned> WarmUpPasses::next() {
  for (std::size_t at = next_++; at < order_.size(); at = next_++)
    if ((reached_.load() & order_[at]) == 0) return order_[at];
  return std::nullopt;
}

}  // namespace hh

#include "autopilot/judged_states.hpp"

#include <bit>
#include <utility>

namespace hh::autopilot {

namespace {
// Room for the most states a plan judges, with the table kept at most half
// full so that probes stay short.
constexpr std::size_t kFirstSlots = 8192;
}  // namespace

JudgedStates::JudgedStates() : slots_(kFirstSlots) {}

void JudgedStates::forget() {
  used_ = 0;
  if (++stamp_ != 0) return;
  // Once in four billion plans the stamps come round: every slot is cleared.
  for (Slot& s : slots_) s.stamp = 0;
  stamp_ = 1;
}

std::size_t JudgedStates::home(std::uint64_t key) const {
  // Fibonacci hashing spreads keys whose low bits (the frame) repeat.
  const int bits = std::countr_zero(slots_.size());
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

const Judged* JudgedStates::find(std::uint64_t key) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home(key);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.stamp != stamp_) return nullptr;
    if (s.key == key) return &s.judged;
  }
}

void JudgedStates::add(std::uint64_t key, Judged judged) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(key);
  while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
  slots_[i] = {key, stamp_, judged};
  ++used_;
}

void JudgedStates::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  std::swap(old, slots_);
  const std::uint32_t stamp = stamp_;
  used_ = 0;
  stamp_ = 1;
  for (const Slot& s : old)
    if (s.stamp == stamp) add(s.key, s.judged);
}

}  // namespace hh::autopilot

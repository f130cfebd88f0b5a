#pragma once
#include <cstdint>
#include <vector>

#include "autopilot/planner.hpp"

namespace hh::autopilot {

// A state already judged: its value and the move that gets it.
struct Judged {
  double value = 0.0;
  Move move = Move::None;
};

// The states of one plan, by key, in open addressing. Kept from plan to
// plan: forgetting them all is a new stamp, and the slots grow only when a
// plan judges more states than any before it (they start with room for the
// most a plan may judge), so a plan allocates nothing.
class JudgedStates {
 public:
  JudgedStates();

  void forget();
  std::size_t size() const { return used_; }
  const Judged* find(std::uint64_t key) const;
  // The key must not be there yet.
  void add(std::uint64_t key, Judged judged);

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t stamp = 0;  // the slot is in use when it is the table's stamp
    Judged judged;
  };
  std::size_t home(std::uint64_t key) const;
  void grow();

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::uint32_t stamp_ = 1;
};

}  // namespace hh::autopilot

#pragma once
#include <atomic>
#include <cstddef>
#include <optional>
#include <span>

namespace hh {

// The first frame's passes, shared out among the warm-ups one at a time in
// a given order. A pass the window's own drawing has reached is never handed
// out: by then the window's context builds its code itself, and a warm-up
// building it too only takes a processor from it. Any thread may ask or
// tell.
class WarmUpPasses {
 public:
  // The order is kept, not copied: it lives as long as this.
  explicit WarmUpPasses(std::span<const unsigned> order) : order_(order) {}

  // The next pass for a warm-up to draw, or none once every pass is given
  // out or reached.
  std::optional<unsigned> next();
  // The window's drawing has reached this pass (a gl::pass bit).
  void reached(unsigned pass) { reached_.fetch_or(pass); }

 private:
  std::span<const unsigned> order_;
  std::atomic<std::size_t> next_{0};
  std::atomic<unsigned> reached_{0};
};

}  // namespace hh

/*
 * Collects one wall-clock and one CPU sample a frame and turns them into two lines of text.
 * start() keeps both clocks' readings, stop() appends the differences, and wall() and cpu() work
 * on whatever has been collected so far. Each stop() needs its own start() before it, or it
 * measures from an older reading.
 */
#include "app/bench/frame_times.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "app/bench/bench_run.hpp"

namespace hh {

namespace {
double clockMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameTimes::FrameTimes(int frames) {
  wallMs_.reserve(static_cast<std::size_t>(frames));
  cpuMs_.reserve(static_cast<std::size_t>(frames));
}

void FrameTimes::start() {
  wallStart_ = clockMs();
  cpuStart_ = processCpuMs();
}

double FrameTimes::stop() {
  wallMs_.push_back(clockMs() - wallStart_);
  cpuMs_.push_back(processCpuMs() - cpuStart_);
  return wallMs_.back();
}

std::string FrameTimes::wall() const {
  const auto over = [&](double limit) {
    // The divisor is at least 1, so no samples give 0%; 3 of 200 frames over the limit give 1.5%.
    return 100.0 * static_cast<double>(std::count_if(wallMs_.begin(), wallMs_.end(), [&](double m) { return m > limit; })) /
           static_cast<double>(std::max<std::size_t>(wallMs_.size(), 1));
  };
  return fmt::format("median {:.2f} ms, p90 {:.2f} ms, p99 {:.2f} ms, {:.1f}% over 16.7 ms, {:.1f}% over 8.3 ms",
                     percentile(wallMs_, 0.5), percentile(wallMs_, 0.9), percentile(wallMs_, 0.99), over(1000.0 / 60.0),
                     over(1000.0 / 120.0));
}

std::string FrameTimes::cpu() const {
  return fmt::format("CPU a frame, all threads: median {:.2f} ms, p99 {:.2f} ms", percentile(cpuMs_, 0.5),
                     percentile(cpuMs_, 0.99));
}

}  // namespace hh

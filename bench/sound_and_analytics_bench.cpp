#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "audio/clips.hpp"
#include "platform/services/queued_analytics.hpp"

namespace hh {
namespace {

// Making one clip, on the clip maker's thread: how long after start-up the
// music can begin.
void BM_MakeClip(benchmark::State& state) {
  const std::string_view name = clips::names()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(name));
  for (auto _ : state) benchmark::DoNotOptimize(clips::make(name));
}
BENCHMARK(BM_MakeClip)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// One analytics report as the frame thread pays for it: the event written
// and committed to the queue's file.
void BM_ReportOnTheFrameThread(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("highway-hop-bench-" + std::to_string(::getpid()));
  {
    Log log;
    QueuedAnalytics analytics(dir / "analytics.db", AnalyticsUpload{}, "bench", log);
    for (auto _ : state)
      analytics.logEvent(kEventSelectContent, {{std::string(kParameterItemName), "Paused"}});
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReportOnTheFrameThread)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh

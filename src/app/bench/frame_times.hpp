#pragma once
#include <string>
#include <vector>

namespace hh {

// Each timed frame's time on the clock and the process's CPU time in it
// (every thread's, the software GL's included): the CPU moves far less with
// other work on the machine, so every bench that times frames prints both.
class FrameTimes {
 public:
  explicit FrameTimes(int frames);

  void start();
  // Ends the frame begun by start(); its time on the clock, in ms.
  double stop();

  // "median M ms, p90 N ms, p99 P ms, S% over 16.7 ms, T% over 8.3 ms": the
  // frames' times on the clock, and the share over a refresh at 60 and at 120 Hz.
  std::string wall() const;
  // "CPU a frame, all threads: median M ms, p99 P ms".
  std::string cpu() const;

 private:
  std::vector<double> wallMs_, cpuMs_;
  double wallStart_ = 0.0, cpuStart_ = 0.0;
};

}  // namespace hh

#pragma once
#include <string>

namespace hh {

class Log;

// One running power's timer.
class Powers {
 public:
  void startPower(std::string lname, float lmaxTime);
  void resetPower();
  const std::string& getName() const { return name; }
  // Counts the frame down while time is left, logging what remains.
  void Update(float frameTime, Log& log);
  float getRemainingValue() const { return remainingTime / maxTime; }
  float remaining() const { return remainingTime; }

 private:
  std::string name;
  float remainingTime = 0.0f;
  float maxTime = 1.0f;
};

}  // namespace hh

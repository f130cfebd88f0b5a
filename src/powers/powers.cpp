#include "powers/powers.hpp"

#include <fmt/format.h>

#include "platform/log.hpp"

namespace hh {

void Powers::startPower(std::string lname, float lmaxTime) {
  name = std::move(lname);
  maxTime = lmaxTime;
  remainingTime = lmaxTime;
}

void Powers::resetPower() { remainingTime = maxTime; }

void Powers::Update(float frameTime, Log& log) {
  // Once the time has run below zero the power is spent and the timer rests
  // there until the menu takes it away.
  if (remainingTime < 0.0f) return;
  remainingTime -= frameTime;
  log.info(fmt::format("{}", remainingTime));
}

}  // namespace hh

#pragma once

namespace hh {

// A long-lived part of the game that the scene steps: its start step once
// when the scene starts, its frame step once per frame.
class Component {
 public:
  virtual ~Component() = default;
  virtual void start() {}
  virtual void frame() {}
};

}  // namespace hh

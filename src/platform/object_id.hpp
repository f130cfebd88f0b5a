#pragma once
#include <cstdint>
#include <functional>

namespace hh {

// A generational handle to a scene object. A default one was never set; a
// destroyed object's slot gets a new generation, so its old handles can never
// reach the object that later takes the slot.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: never set

  bool isSet() const { return generation != 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace hh

template <>
struct std::hash<hh::ObjectId> {
  std::size_t operator()(const hh::ObjectId& id) const noexcept {
    return (std::size_t{id.generation} << 32) ^ id.index;
  }
};

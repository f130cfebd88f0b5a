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

// A hash of Bits bits for an id. Where the hash is 64 bits the generation
// sits above the index; where it is 32 (wasm's size_t) it cannot be shifted
// past it, so it is spread by an odd multiplier and mixed in.
template <class Bits>
constexpr Bits hashOfId(const ObjectId& id) {
  if constexpr (sizeof(Bits) >= 8) {
    return (Bits{id.generation} << 32) ^ id.index;
  } else {
    return static_cast<Bits>(id.generation * 0x9E3779B9u) ^ static_cast<Bits>(id.index);
  }
}

}  // namespace hh

template <>
struct std::hash<hh::ObjectId> {
  std::size_t operator()(const hh::ObjectId& id) const noexcept { return hh::hashOfId<std::size_t>(id); }
};

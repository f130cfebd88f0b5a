#include "platform/object_id.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace hh {
namespace {

// Every id of a small scene, as a 32-bit hash (wasm) and a 64-bit one
// (the desktop): no two may share a hash, above all not ids of one slot
// that differ only in their generation.
template <class Bits>
std::size_t distinctHashes() {
  std::set<Bits> seen;
  for (std::uint32_t index = 0; index < 64; ++index)
    for (std::uint32_t generation = 1; generation < 64; ++generation) seen.insert(hashOfId<Bits>({index, generation}));
  return seen.size();
}

TEST(ObjectIdHash, TellsApartEveryIdOfASmallSceneAtEitherWidth) {
  EXPECT_EQ(distinctHashes<std::uint32_t>(), 64u * 63u);
  EXPECT_EQ(distinctHashes<std::uint64_t>(), 64u * 63u);
}

}  // namespace
}  // namespace hh

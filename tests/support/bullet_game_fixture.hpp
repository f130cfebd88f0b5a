#pragma once
#include "platform/bullet/bullet_physics.hpp"
#include "support/game_fixture.hpp"

namespace hh::test {

// The real game scene on the real physics world: contacts, gravity, impulses.
class BulletGameFixture : public GameFixture {
 protected:
  std::unique_ptr<Physics> makePhysics() override { return makeBulletPhysics(); }
};

}  // namespace hh::test

#pragma once
#include <memory>

#include "platform/model.hpp"
#include "settings/settings.hpp"

// The game's models, built in code from simple shapes. Each is built once and
// shared by every object that shows it. Axes: x right, y up, z forward (the
// way the player drives). The traffic and the pickups come in each palette.
namespace hh::models {

// A road piece: kRoadPieceLength long, lying behind its origin and ending 20
// short of it, asphalt 15 wide with its three lanes kLaneWidth apart.
std::shared_ptr<const Model> road();
// A ground piece: grass kGroundPieceLength long around its origin, with
// trees either side of the road.
std::shared_ptr<const Model> ground();

// Cars: origin at the bottom centre, facing +z.
std::shared_ptr<const Model> playerCar();
std::shared_ptr<const Model> trafficCar(Palette palette = Palette::Default);  // each clone gets its own paint

// Pickups: origin at the bottom, hovering from about 0.3 to 1.8 above it;
// the fuel can's origin is at its centre.
std::shared_ptr<const Model> coin(Palette palette = Palette::Default);
std::shared_ptr<const Model> diamond(Palette palette = Palette::Default);
std::shared_ptr<const Model> fuelCan(Palette palette = Palette::Default);
std::shared_ptr<const Model> magnetPickup(Palette palette = Palette::Default);
std::shared_ptr<const Model> rocketPickup(Palette palette = Palette::Default);

// The car's power and crash visuals, built in the car's own axes: give their
// objects the car's pose (children of the car at the local origin).
std::shared_ptr<const Model> carMagnet();
std::shared_ptr<const Model> carRocket();
std::shared_ptr<const Model> frontFire();

}  // namespace hh::models

/*
 * Turns a picture's name into coloured atlas shapes appended to the batch, the first layer lowest.
 * A painter carries the place, size, opacity and turn its layers share, and copies of it are
 * altered for the rocket and the moving arrows. Animation depends only on the clip and time passed
 * in, so nothing is remembered between calls.
 */
#include "platform/gl/ui_pictures.hpp"

#include <cmath>

#include "platform/gl/ui_shaders.hpp"

namespace hh::gl {

namespace {

using namespace shaders;

constexpr float kPi = 3.14159265f;

// Red is the highest byte: 0xffc21a gives about 1.0, 0.76 and 0.10.
glm::vec4 rgb(unsigned hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// Every picture has a dark outline, so it reads over sky, road and grass.
struct Painter {
  // A reference, so altered copies of a painter still append to the same batch.
  UiBatch& batch;
  glm::vec2 centre;
  float half;
  float alpha;
  float turn = 0.0f;

  // `shift` is in units of `half`, so layers stay in place at any size; it is not rotated by
  // `turn`, and `size` scales only the shape.
  void layer(int kind, unsigned hex, bool outlined = false, glm::vec2 shift = {}, float size = 1.0f) const {
    const glm::vec4 outline = rgb(0x14182b, 0.55f * alpha);
    // The outline fades with the picture. Its width follows the whole picture's `half`, not the
    // layer's `size`: 7 pixels at a half of 100, and 1.5 once the half drops below about 21.
    batch.picture(kind, centre + shift * half, half * size, rgb(hex, alpha), turn, outline,
                  outlined ? std::max(1.5f, half * 0.07f) : 0.0f);
  }
};

void arrow(Painter p, float pointing, int clip, float time) {
  const glm::vec2 dir{std::cos(pointing), std::sin(pointing)};
  p.turn = pointing - kPi / 2;  // the shape points up
  switch (clip) {
    case 1: {  // pulse: swells and glows in place
      const float beat = 0.5f + 0.5f * std::sin(time * 2.0f * kPi * 1.6f);
      // Appended before the arrow so it glows behind it, and sized from `half` before the next
      // line shrinks that.
      p.batch.picture(kDisc, p.centre, p.half * (0.75f + 0.25f * beat), rgb(0xffffff, 0.18f * p.alpha * beat));
      p.half *= 0.85f + 0.15f * beat;
      break;
    }
    case 2: {  // bounce: hops the way it points and lands with a squash
      // The absolute value turns each half wave into a hop, so the arrow touches down sharply
      // instead of swinging back past its start.
      const float hop = std::abs(std::sin(time * kPi * 1.8f));
      p.centre += dir * (hop * p.half * 0.45f);
      p.half *= 0.92f + 0.08f * hop;
      break;
    }
    default: {  // slide: sweeps the way it points, fading in and out
      // Runs from 0 up to 1 and starts again, moving the arrow from 0.55 of `half` behind its
      // place to 0.55 ahead. The opacity is zero at both ends, which hides the jump back; at time
      // 0 the arrow is therefore invisible.
      const float t = std::fmod(time * 1.1f, 1.0f);
      p.centre += dir * ((t - 0.5f) * p.half * 1.1f);
      p.alpha *= std::sin(t * kPi);
      break;
    }
  }
  p.layer(kArrow, 0xffffff, true);
}

}  // namespace

bool drawPicture(UiBatch& batch, std::string_view name, glm::vec2 centre, float half, float alpha, int clip,
                 float time) {
  const Painter p{batch, centre, half, alpha};
  // Names must match exactly, including case.
  auto is = [&](std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
      if (name == n) return true;
    return false;
  };
  if (is({"pause"})) {
    p.layer(kPause, 0xffffff, true);
  } else if (is({"play", "resume"})) {
    p.layer(kPlay, 0xffffff, true);
  } else if (is({"home"})) {
    p.layer(kHome, 0xffffff, true);
  } else if (is({"close", "no"})) {
    p.layer(kCross, 0xffffff, true);
  } else if (is({"yes", "check"})) {
    p.layer(kCheck, 0xffffff, true);
  } else if (is({"coin"})) {
    p.layer(kDisc, 0xffc21a, true);
    p.layer(kRing, 0xe09400);
    p.layer(kStar, 0xfff2a8, false, {}, 0.5f);
  } else if (is({"diamond"})) {
    p.layer(kGem, 0x2fd3f0, true);
    p.layer(kGemFacet, 0xb8f6ff);
  } else if (is({"gas", "fuel", "gasCan"})) {
    p.layer(kCan, 0xf0474b, true);
    p.layer(kCanMark, 0xffd166);
  } else if (is({"magnet"})) {
    p.layer(kMagnet, 0xf0474b, true);
    p.layer(kMagnetTips, 0xdfe6ee);
  } else if (is({"rocket"})) {
    // A copy, since `p` is const. The layers have no shift, so all turn about the one centre and
    // stay joined.
    Painter r = p;
    r.turn = -kPi / 4;  // leaning forward, as it flies
    r.layer(kFlame, 0xffa21f, true);
    r.layer(kRocketFins, 0xf0474b, true);
    r.layer(kRocket, 0xf4f6fb, true);
    r.layer(kRocketWindow, 0x2d9cdb);
  } else if (is({"soundon", "soundoff"})) {
    p.layer(kSpeaker, 0xffffff, true);
    if (name == "soundon") {
      p.layer(kWaves, 0xffffff, true, {0.05f, 0.0f});
    } else {
      p.layer(kSlash, 0xff5a5f, true);
    }
  } else if (is({"musicon", "musicoff"})) {
    p.layer(kNote, 0xffffff, true);
    if (name == "musicoff") p.layer(kSlash, 0xff5a5f, true);
  } else if (is({"shop", "cart"})) {
    p.layer(kCart, 0xffffff, true);
  } else if (is({"quit", "power"})) {
    p.layer(kPower, 0xffffff, true);
  } else if (is({"trophy", "best"})) {
    p.layer(kTrophy, 0xffc21a, true);
  } else if (is({"star"})) {
    p.layer(kStar, 0xffc21a, true);
  } else if (is({"gameover"})) {
    // A wrecked car on a burst of red: the run is over.
    p.layer(kBurst, 0xf0474b, true);
    p.layer(kBurst, 0xff8a1f, false, {}, 0.8f);
    // The car, its glass and its lights need the same shift and size, or they come apart.
    p.layer(kCar, 0xf4f6fb, true, {0.0f, -0.05f}, 0.62f);
    p.layer(kCarGlass, 0x263354, false, {0.0f, -0.05f}, 0.62f);
    p.layer(kCarLights, 0xffe066, false, {0.0f, -0.05f}, 0.62f);
    p.layer(kStar, 0xfff2a8, true, {0.52f, 0.5f}, 0.2f);
    p.layer(kStar, 0xfff2a8, true, {-0.55f, 0.42f}, 0.14f);
  } else if (is({"leftArrow", "arrowLeft"})) {
    arrow(p, kPi, clip, time);
  } else if (is({"rightArrow", "arrowRight"})) {
    arrow(p, 0.0f, clip, time);
  } else if (is({"upArrow", "arrowUp"})) {
    arrow(p, kPi / 2, clip, time);
  } else {
    return false;
  }
  return true;
}

}  // namespace hh::gl

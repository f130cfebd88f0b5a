#include "platform/gl/burst_particles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace hh::gl {

namespace {

constexpr float kTau = 6.2831853f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kGravity{0.0f, -9.8f, 0.0f};

// Sparks: thrown out fast and low, all round, falling as they cool from
// near white through orange to a dull red; far enough to fly out past
// whatever the screens lay over the car.
constexpr float kSparkShortestLife = 0.4f, kSparkLongestLife = 0.9f;
constexpr float kSparkSlowest = 6.0f, kSparkFastest = 15.0f;
constexpr float kSparkWidth = 0.11f;
constexpr float kSparkTrail = 0.05f;  // seconds of flight its streak shows
constexpr glm::vec3 kSparkHot{1.0f, 0.95f, 0.75f}, kSparkCool{1.0f, 0.32f, 0.05f};

// The puff of the first moment: from along the car's length, pushed out
// and slowed by the air, swelling as it thins away.
constexpr float kPuffShortestLife = 1.2f, kPuffLongestLife = 2.0f;
constexpr float kPuffDrag = 2.0f;
constexpr float kPuffAlong = 4.0f;  // metres back from the burst's point
constexpr glm::vec3 kPuffDark{0.38f, 0.36f, 0.35f}, kPuffPale{0.72f, 0.72f, 0.74f};

// The smoke that goes on rising while the object stays in view, blown
// back and swelling.
constexpr float kSmokeLife = 2.6f;
constexpr glm::vec3 kSmokeDark{0.2f, 0.19f, 0.19f}, kSmokePale{0.58f, 0.58f, 0.6f};

constexpr float kFlashStrongest = 0.8f;
constexpr glm::vec3 kFlashWhite{1.0f, 0.98f, 0.92f}, kFlashOrange{1.0f, 0.7f, 0.35f};

// A number in [0, 1) from a particle's number and what it is drawn for.
float unit(std::uint64_t n, std::uint32_t salt) {
  std::uint64_t h = n * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(salt) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

// The direction at an angle round the vertical and up from the level.
glm::vec3 heading(float around, float up) {
  return {std::cos(up) * std::cos(around), std::sin(up), std::cos(up) * std::sin(around)};
}

glm::vec4 premultiplied(glm::vec3 color, float alpha) { return {color * alpha, alpha}; }

void addSparks(const Burst& b, glm::vec3 from, glm::vec3 forward, float age, std::vector<Particle>& out) {
  for (int i = 0; i < b.sparks; ++i) {
    const auto n = static_cast<std::uint64_t>(i);
    const float life = glm::mix(kSparkShortestLife, kSparkLongestLife, unit(n, 1));
    if (age >= life) continue;
    const glm::vec3 way = glm::normalize(heading(kTau * unit(n, 2), 0.1f + 0.7f * unit(n, 3)) - forward * 0.2f);
    const glm::vec3 launch = way * glm::mix(kSparkSlowest, kSparkFastest, unit(n, 4));
    glm::vec3 at = from + launch * age + 0.5f * kGravity * age * age;
    at.y = std::max(at.y, 0.05f);
    const glm::vec3 velocity = launch + kGravity * age;
    const float heat = 1.0f - age / life;
    const glm::vec3 color = glm::mix(kSparkCool, kSparkHot, heat * heat) * (0.8f + 1.4f * heat);
    out.push_back({at, kSparkWidth, glm::vec4{color, 0.0f}, -velocity * kSparkTrail, 1.0f});
  }
}

void addPuffs(const Burst& b, glm::vec3 from, glm::vec3 forward, float age, std::vector<Particle>& out) {
  for (int i = 0; i < b.puffs; ++i) {
    const auto n = static_cast<std::uint64_t>(i);
    const float life = glm::mix(kPuffShortestLife, kPuffLongestLife, unit(n, 5));
    if (age >= life) continue;
    // Low, so that it rolls out round the car along the road.
    const glm::vec3 way = heading(kTau * unit(n, 6), 0.35f * unit(n, 7));
    const float speed = 3.0f + 4.0f * unit(n, 8);
    const glm::vec3 start = from - forward * (kPuffAlong * unit(n, 13));
    const float reach = speed * (1.0f - std::exp(-kPuffDrag * age)) / kPuffDrag;
    const glm::vec3 at = start + way * reach + kUp * (0.5f * age);
    const float radius = 0.6f + 0.3f * unit(n, 9) + 1.4f * (1.0f - std::exp(-2.5f * age));
    const float t = age / life;
    const float alpha = 0.7f * std::min(age / 0.05f, 1.0f) * (1.0f - t);
    out.push_back({at, radius, premultiplied(glm::mix(kPuffDark, kPuffPale, t), alpha), glm::vec3{0.0f}, 0.0f});
  }
}

void addSmoke(const Burst& b, glm::vec3 from, double shown, double now, std::vector<Particle>& out) {
  if (b.smokePerSecond <= 0.0f) return;
  const double every = 1.0 / b.smokePerSecond;
  // Puffs leave at whole multiples of `every` on the clock, each its own
  // by that number.
  const auto first = static_cast<std::int64_t>(std::ceil(std::max(now - kSmokeLife, shown) / every));
  const auto last = static_cast<std::int64_t>(std::floor(now / every));
  for (std::int64_t k = first; k <= last; ++k) {
    const auto t = static_cast<float>(now - static_cast<double>(k) * every);
    const auto n = static_cast<std::uint64_t>(k);
    const float sway = 0.25f * std::sin(1.8f * t + kTau * unit(n, 10));
    const glm::vec3 at = from + glm::vec3{sway + 0.3f * (unit(n, 11) - 0.5f) * t, 0.4f + 1.1f * t + 0.1f * t * t,
                                          -1.0f * t};
    const float radius = 0.35f + 0.45f * t + 0.12f * unit(n, 12);
    const float life = t / kSmokeLife;
    const float alpha = 0.8f * std::min(t / 0.3f, 1.0f) * (1.0f - life);
    out.push_back({at, radius, premultiplied(glm::mix(kSmokeDark, kSmokePale, life), alpha), glm::vec3{0.0f}, 0.0f});
  }
}

}  // namespace

void addBurstParticles(const Burst& burst, glm::vec3 from, glm::vec3 forward, double shown, double now,
                       std::vector<Particle>& out) {
  const double age = now - shown;
  if (age < static_cast<double>(kSparkLongestLife)) addSparks(burst, from, forward, static_cast<float>(age), out);
  if (age < static_cast<double>(kPuffLongestLife)) addPuffs(burst, from, forward, static_cast<float>(age), out);
  addSmoke(burst, from, shown, now, out);
}

std::size_t mostBurstParticles(const Burst& burst) {
  const auto smoke = static_cast<std::size_t>(std::ceil(kSmokeLife * burst.smokePerSecond)) + 1;
  return static_cast<std::size_t>(std::max(burst.sparks, 0) + std::max(burst.puffs, 0)) + smoke;
}

glm::vec4 burstFlash(const Burst& burst, double age) {
  if (age < 0.0 || age >= static_cast<double>(burst.flashSeconds)) return glm::vec4{0.0f};
  const float left = 1.0f - static_cast<float>(age) / burst.flashSeconds;
  return premultiplied(glm::mix(kFlashOrange, kFlashWhite, left), kFlashStrongest * left);
}

glm::vec2 burstShake(const Burst& burst, double age) {
  if (age < 0.0 || age >= static_cast<double>(burst.shakeSeconds)) return glm::vec2{0.0f};
  const auto t = static_cast<float>(age);
  const float left = 1.0f - t / burst.shakeSeconds;
  // Two rates that never fall in step with the frames, so that no two
  // pictures in a row sit alike.
  return burst.shakeSize * left * left * glm::vec2{std::sin(kTau * 23.0f * t + 0.4f), std::sin(kTau * 17.0f * t + 1.9f)};
}

}  // namespace hh::gl

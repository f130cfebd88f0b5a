/*
 * Colours enter as sRGB from 0 to 1. To compare two of them for one kind of eye, pass each through
 * asSeenWith, turn the results into CIELAB with labOf and give both to deltaE2000. The light
 * arithmetic needs linear values, so asSeenWith and labOf decode first, and asSeenWith encodes
 * again at the end. Nothing here keeps state.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <string_view>

// How colours look to eyes missing one kind of cone, and how far apart two
// colours look: what the palette tests measure pictures with.
namespace hh::test {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
// Written out by hand, so a new Vision has to be added here too, or loops over this list will miss
// it.
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};

inline std::string_view nameOf(Vision v) {
  switch (v) {
    case Vision::Normal:
      return "normal";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "?";
}

// A straight line near black and a power curve above it: 0.5 becomes about 0.214.
inline float toLinear(float srgb) {
  return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}
inline float toSrgb(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}
inline glm::vec3 toLinear(glm::vec3 srgb) { return {toLinear(srgb.r), toLinear(srgb.g), toLinear(srgb.b)}; }
inline glm::vec3 toSrgb(glm::vec3 linear) { return {toSrgb(linear.r), toSrgb(linear.g), toSrgb(linear.b)}; }

// Machado, Oliveira and Fernandes's model of full dichromacy (severity 1),
// on linear RGB. Rows as written in their table; glm's constructor takes
// columns, hence the transpose.
inline glm::mat3 dichromacy(Vision v) {
  // Each row adds up to 1 within rounding, so white and greys look the same to every eye.
  switch (v) {
    case Vision::Normal:
      return glm::mat3{1.0f};
    case Vision::Protanopia:
      return glm::transpose(glm::mat3{0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f,
                                      -0.048116f, 1.051998f});
    case Vision::Deuteranopia:
      return glm::transpose(glm::mat3{0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f,
                                      0.042940f, 0.968881f});
    case Vision::Tritanopia:
      return glm::transpose(glm::mat3{1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f,
                                      0.691367f, 0.303900f});
  }
  return glm::mat3{1.0f};
}

// An sRGB colour (0 to 1) as an eye with that vision sees it, in sRGB.
inline glm::vec3 asSeenWith(Vision v, glm::vec3 srgb) {
  // The matrix can leave the range, hence the clamp: pure red under tritanopia gives 1.2555 red
  // and -0.0784 green, which become 1 and 0.
  return toSrgb(glm::clamp(dichromacy(v) * toLinear(srgb), 0.0f, 1.0f));
}

// CIELAB under D65 of an sRGB colour (0 to 1).
inline glm::vec3 labOf(glm::vec3 srgb) {
  const glm::vec3 rgb = toLinear(srgb);
  const glm::vec3 xyz{0.4124564f * rgb.r + 0.3575761f * rgb.g + 0.1804375f * rgb.b,
                      0.2126729f * rgb.r + 0.7151522f * rgb.g + 0.0721750f * rgb.b,
                      0.0193339f * rgb.r + 0.1191920f * rgb.g + 0.9503041f * rgb.b};
  const glm::vec3 white{0.95047f, 1.0f, 1.08883f};
  // The cube root is too steep near zero, so small values take a straight line. Both give 6/29
  // where they meet, and black gets 16/116, which makes its lightness 0.
  auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
  const glm::vec3 n{f(xyz.x / white.x), f(xyz.y / white.y), f(xyz.z / white.z)};
  return {116.0f * n.y - 16.0f, 500.0f * (n.x - n.y), 200.0f * (n.y - n.z)};
}

// CIEDE2000 between two CIELAB colours, with kL = kC = kH = 1.
inline double deltaE2000(glm::vec3 lab1, glm::vec3 lab2) {
  constexpr double pi = 3.14159265358979323846;
  auto deg = [](double rad) { return rad * 180.0 / pi; };
  auto rad = [](double d) { return d * pi / 180.0; };
  const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z, L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
  const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
  const double c7 = std::pow(cBar, 7.0);
  const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
  const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  auto hue = [&](double b, double ap) {
    // A grey has no hue; 0 stands in for it, and the mean hue below counts on that.
    if (b == 0.0 && ap == 0.0) return 0.0;
    const double h = deg(std::atan2(b, ap));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dLp = L2 - L1, dCp = c2p - c1p;
  double dhp = 0.0;
  if (c1p * c2p != 0.0) {
    dhp = h2p - h1p;
    // Takes the shorter way round the circle: from 350 to 10 degrees is -340, which becomes 20.
    if (dhp > 180.0) dhp -= 360.0;
    if (dhp < -180.0) dhp += 360.0;
  }
  const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dhp / 2.0));
  const double lBarP = (L1 + L2) / 2.0, cBarP = (c1p + c2p) / 2.0;
  // Hues of 350 and 10 lie more than 180 apart and add up to 360, so their mean is 0 and not 180.
  // If either colour is grey the sum stays unhalved: the grey adds 0, leaving the other's hue.
  double hBarP = h1p + h2p;
  if (c1p * c2p != 0.0) {
    if (std::abs(h1p - h2p) <= 180.0)
      hBarP /= 2.0;
    else
      hBarP = hBarP < 360.0 ? (hBarP + 360.0) / 2.0 : (hBarP - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hBarP - 30.0)) + 0.24 * std::cos(rad(2.0 * hBarP)) +
                   0.32 * std::cos(rad(3.0 * hBarP + 6.0)) - 0.20 * std::cos(rad(4.0 * hBarP - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hBarP - 275.0) / 25.0, 2.0));
  const double cBarP7 = std::pow(cBarP, 7.0);
  const double rC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
  const double l50 = (lBarP - 50.0) * (lBarP - 50.0);
  const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  const double sC = 1.0 + 0.045 * cBarP;
  const double sH = 1.0 + 0.015 * cBarP * t;
  // Strongest at a mean hue of 275, where dTheta is 30. As rC is at most 2, this stays above
  // -1.74, so the sum under the root below cannot turn negative.
  const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
  const double l = dLp / sL, c = dCp / sC, h = dHp / sH;
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace hh::test

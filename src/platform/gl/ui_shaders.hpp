#pragma once

// The one shader of the user interface: every quad carries what it is (a
// glyph of the atlas, a rounded box, or one of the pictures drawn here as a
// signed distance), so that all the text and shapes of a frame go in one draw.
namespace hh::gl::shaders {

extern const char* const kUiVertex;
extern const char* const kUiFragment;

// What a quad is; the numbers the fragment shader switches on.
enum UiKind : int {
  kGlyph = 0,
  kBox = 1,
  kDisc = 2,
  kRing,
  kPause,
  kPlay,
  kHome,
  kCross,
  kCheck,
  kGem,
  kGemFacet,
  kCan,
  kCanMark,
  kMagnet,
  kMagnetTips,
  kRocket,
  kRocketFins,
  kRocketWindow,
  kFlame,
  kSpeaker,
  kWaves,
  kSlash,
  kNote,
  kArrow,
  kStar,
  kCart,
  kPower,
  kCar,
  kCarGlass,
  kCarLights,
  kBurst,
  kTrophy,
};

}  // namespace hh::gl::shaders

#pragma once

// The shaders of the user interface. The pictures (icons and shapes) are
// baked into the atlas beside the glyphs as signed distances (see
// ui_picture_fields.hpp); one small shader, built for boxes and for the
// atlas's quads, draws the quads of a frame, a glyph or picture from the
// atlas or a rounded box, a run of quads of one kind a draw.
namespace hh::gl::shaders {

extern const char* const kUiVertex;
extern const char* const kUiFragment;

// What a quad is: taken from the atlas, or a rounded box.
enum UiQuad : int { kAtlasQuad = 0, kBoxQuad = 1 };

// The pictures of the atlas, by number.
enum Picture : int {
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
  kPictureEnd,
};

}  // namespace hh::gl::shaders

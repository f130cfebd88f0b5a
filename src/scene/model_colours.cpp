#include "scene/model_colours.hpp"

namespace hh::models {

namespace {

// The game's own colours. The traffic's paints keep clear of the player's
// red, so that the hero stands out.
const ModelColours kDefault{
    .trafficPaints = {{0.20f, 0.42f, 0.88f}, {0.92f, 0.92f, 0.90f}, {0.66f, 0.68f, 0.72f}, {0.18f, 0.62f, 0.34f},
                      {0.52f, 0.30f, 0.78f}, {0.10f, 0.62f, 0.68f}, {0.16f, 0.22f, 0.46f}, {0.86f, 0.76f, 0.52f}},
    .coinRim = {0.86f, 0.58f, 0.10f},
    .coinGold = {1.0f, 0.78f, 0.16f},
    .coinFace = {1.0f, 0.90f, 0.42f},
    .canBody = {0.86f, 0.10f, 0.08f},
    .canCross = {0.58f, 0.05f, 0.05f},
    .canCap = {1.0f, 0.82f, 0.15f},
    .diamondFacets = {{{0.38f, 0.95f, 1.0f}, {0.18f, 0.74f, 0.95f}, {0.60f, 1.0f, 1.0f}}},
    .powerRed = {0.88f, 0.12f, 0.12f},
    .marked = false,
    .coinStar = {},
    .canMark = {},
};

// For players who cannot tell red from green, or blue from yellow. The
// traffic keeps to blues and violets of middle lightness, which, whichever
// kind of cone is missing, stay apart from the asphalt below them, from the
// bright coin and diamond above them and from the red of the fuel can and
// the powers; the pickups keep their colours and gain the markings.
ModelColours colourBlind() {
  ModelColours c = kDefault;
  c.trafficPaints = {{0.10f, 0.35f, 0.80f}, {0.50f, 0.36f, 0.92f}, {0.20f, 0.50f, 0.95f}, {0.66f, 0.30f, 0.66f},
                     {0.40f, 0.45f, 0.80f}};
  c.marked = true;
  c.coinStar = {0.55f, 0.32f, 0.02f};
  c.canMark = {0.97f, 0.97f, 0.95f};
  return c;
}

const ModelColours kColourBlind = colourBlind();

}  // namespace

const ModelColours& coloursOf(Palette palette) {
  return palette == Palette::ColourBlind ? kColourBlind : kDefault;
}

}  // namespace hh::models

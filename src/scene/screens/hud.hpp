/*
 * Declares the run's screen as one table, which the kit's builder turns into scene widgets and
 * hands to GameMenu's members. A row gives a widget's name, kind, parent, layout, look, trace and
 * receiving member, in that order. The builder goes through the rows from top to bottom, so the
 * canvas must stay first and a parent must come before its children. A second, shorter table then
 * gives some of the same widgets another layout for wide windows.
 */
#pragma once
#include <string_view>

#include "economy/score.hpp"
#include "scene/screens/kit.hpp"
#include "screens/game_menu.hpp"

// The HUD of a run: score, coins and gas, the running powers, the pause
// button, the tutorial's arrows and closing message, and the continue offer
// after a crash.
namespace hh::screens::hud {

// Scene lookups, button taps and the trace find a widget by its name alone, so a name here must
// not be used again on another screen. The views point at literals, so tables that copy them stay
// valid.
inline constexpr std::string_view kCanvas = "gameMenu";
inline constexpr std::string_view kPauseButton = "pauseButton";
inline constexpr std::string_view kScoreText = "scoreText";
// The game-over look finds this label by name and parses its text as the run's coins, so the text
// must begin with its digits.
inline constexpr std::string_view kCoinText = "coinText";
inline constexpr std::string_view kGasMeter = "gasMeter";
inline constexpr std::string_view kPower1 = "power1";
inline constexpr std::string_view kP1Image = "p1Image";
inline constexpr std::string_view kP1Slider = "p1Slider";
inline constexpr std::string_view kPower2 = "power2";
inline constexpr std::string_view kP2Image = "p2Image";
inline constexpr std::string_view kP2Slider = "p2Slider";
// This slot is a box alone, with no picture or slider row, unlike the first two.
inline constexpr std::string_view kPower3 = "power3";
// An arrow's name does more than find it: the builder also uses it as the sprite's name, and adds
// "Clip" to name the child that holds its animator. Renaming "leftArrow" therefore changes the
// picture asked for and makes the child something other than "leftArrowClip".
inline constexpr std::string_view kLeftArrow = "leftArrow";
inline constexpr std::string_view kRightArrow = "rightArrow";
inline constexpr std::string_view kUpArrow = "upArrow";
inline constexpr std::string_view kYourock = "yourock";
inline constexpr std::string_view kContinueBox = "continueBox";
inline constexpr std::string_view kContinueButton = "continueButton";
inline constexpr std::string_view kContinueSlider = "continueSlider";
inline constexpr std::string_view kDiamondValue = "diamondValue";
// ContinueButtonLook compares this label's text with the price's as numbers. Words such as "YOUR
// DIAMONDS" therefore belong in the look's heading, since in front of the digits they would make
// the amount read as nought.
inline constexpr std::string_view kTotalDiamonds = "totalDiamonds";
// This message is a child of the canvas, not of the continue box, so it is placed and shown apart
// from the box.
inline constexpr std::string_view kNodiamond = "nodiamond";

// The power slots run leftwards from the right edge, under the coins.
constexpr float slotX(int slot) { return -100.0f - 170.0f * static_cast<float>(slot); }

// The table is built on the first call and lives until the program ends, so callers may keep its
// address, as the list of screens does.
inline const Screen& screen() {
  // Each layout stands on its own, so moving a group means moving every member. In a wide window
  // the continue box goes from 80 to 30, and its four children drop by the same 50, the button
  // from 40 to -10. A power slot's picture and slider likewise repeat its slotX: -100, -270 and
  // -440 for the three slots, which leaves 20 between boxes 150 wide. The gas meter's top is
  // Score::FULLGAS, so its value is in units of gas, while the other sliders run to 1.
  static const Screen s{
      "GameMenu",
      {kContinueButton},
      {
          {kCanvas, canvas(), {}, {}, canvasLook(glm::vec4{0.0f}), {Shows::Shown, "shown"},
           give<&GameMenu::gameMenu>},
          {kPauseButton, button(), {}, {BR, {-130, 330}, {160, 160}}, buttonLook(kPanel, Shape::Circle, "pause"),
           Shows::Shown, give<&GameMenu::pauseButton>},
          {kScoreText, label("0000000000"), {}, {TL, {300, -110}, {520, 120}}, labelLook(72, Shape::Pill).zeroFillDimmed(),
           Shows::Text, give<&GameMenu::scoreText>},
          {kCoinText, label("000000"), {}, {TR, {-230, -110}, {380, 120}}, labelLook(72, Shape::Pill, "coin").zeroFillDimmed().floatingGains(),
           Shows::Text, give<&GameMenu::coinText>},
          {kGasMeter, slider(static_cast<float>(Score::FULLGAS)), {}, {TL, {300, -245}, {520, 80}}, sliderLook(kGreen, "gas").warningBelow(0.25f), Shows::Value,
           give<&GameMenu::gasMeter>},
          {kPower1, box(), {}, {TR, {slotX(0), -300}, {150, 170}}, panelLook({}, kGlass).glowing(), Shows::Shown,
           give<&GameMenu::power1>},
          {kP1Image, image(), kPower1, {TR, {slotX(0), -278}, {104, 104}}, pictureLook(), Shows::Nothing,
           give<&GameMenu::p1Image>},
          {kP1Slider, slider(), kPower1, {TR, {slotX(0), -357}, {118, 26}}, sliderLook(kGold), Shows::Nothing,
           give<&GameMenu::p1Slider>},
          {kPower2, box(), {}, {TR, {slotX(1), -300}, {150, 170}}, panelLook({}, kGlass).glowing(), Shows::Shown,
           give<&GameMenu::power2>},
          {kP2Image, image(), kPower2, {TR, {slotX(1), -278}, {104, 104}}, pictureLook(), Shows::Nothing,
           give<&GameMenu::p2Image>},
          {kP2Slider, slider(), kPower2, {TR, {slotX(1), -357}, {118, 26}}, sliderLook(kGold), Shows::Nothing,
           give<&GameMenu::p2Slider>},
          {kPower3, box(), {}, {TR, {slotX(2), -300}, {150, 170}}, panelLook({}, kGlass).glowing(), Shows::Shown,
           give<&GameMenu::power3>},
          {kLeftArrow, arrow(), {}, {C, {-260, 0}, {260, 260}}, pictureLook(), Shows::Arrow,
           give<&GameMenu::leftArrow>},
          {kRightArrow, arrow(), {}, {C, {260, 0}, {260, 260}}, pictureLook(), Shows::Arrow,
           give<&GameMenu::rightArrow>},
          {kUpArrow, arrow(), {}, {C, {0, 170}, {260, 260}}, pictureLook(), Shows::Arrow, give<&GameMenu::upArrow>},
          {kYourock, richLabel("You Rock!"), {}, {C, {0, 420}, {940, 200}}, labelLook(130).lettering(kGold, 9).inCapitals(),
           Shows::Shown, give<&GameMenu::yourock>},
          {kContinueBox, box(), {}, {C, {0, 80}, {860, 760}}, panelLook("CONTINUE?"), Shows::Shown,
           give<&GameMenu::continueBox>},
          {kContinueButton, button("CONTINUE"), kContinueBox, {C, {0, 40}, {580, 170}},
           buttonLook(kGo, Shape::Pill, "play", 80), Shows::Shown, give<&GameMenu::continueButton>},
          {kContinueSlider, slider(), kContinueBox, {C, {0, -110}, {640, 40}}, sliderLook(kGo), Shows::Value,
           give<&GameMenu::continueSlider>},
          {kDiamondValue, richLabel("1"), kContinueBox, {C, {0, 240}, {380, 110}},
           labelLook(76, Shape::Pill, "diamond"), Shows::Text, give<&GameMenu::diamondValue>},
          {kTotalDiamonds, richLabel("0"), kContinueBox, {C, {0, -235}, {300, 80}},
           labelLook(58, Shape::None, "diamond", Font::Body).heading("YOUR DIAMONDS"), Shows::Text,
           give<&GameMenu::totalDiamonds>},
          {kNodiamond, label("Not enough diamonds!"), {}, {C, {0, -400}, {820, 120}},
           labelLook(50, Shape::Pill, {}, Font::Body).filled(kRed), Shows::Shown, give<&GameMenu::nodiamond>},
      },
      {kPauseButton},
      // A wide window keeps the banner's strip at the top centre, between
      // the score and the coins, and the pause button comes down to its
      // corner. The middle is narrower there, between the gas meter and the
      // power slots.
      {
          {kPauseButton, {BR, {-130, 130}, {160, 160}}},
          {kLeftArrow, {C, {-380, -20}, {260, 260}}},
          {kRightArrow, {C, {380, -20}, {260, 260}}},
          {kUpArrow, {C, {0, 150}, {260, 260}}},
          {kYourock, {C, {0, 355}, {760, 140}}},
          {kContinueBox, {C, {0, 30}, {780, 750}}},
          {kContinueButton, {C, {0, -10}, {580, 170}}},
          {kContinueSlider, {C, {0, -160}, {640, 40}}},
          {kDiamondValue, {C, {0, 190}, {380, 110}}},
          {kTotalDiamonds, {C, {0, -285}, {300, 80}}},
          {kNodiamond, {C, {0, -430}, {820, 110}}},
      }};
  return s;
}

}  // namespace hh::screens::hud

#pragma once
#include <string_view>

#include "audio/sound_manager.hpp"
#include "scene/screens/kit.hpp"
#include "screens/main_menu.hpp"

// The main menu: Start and Shop, the best score, the sound switches, and the
// quit box that asks before the game closes.
namespace hh::screens::main_menu {

inline constexpr std::string_view kCanvas = "mainMenu";
inline constexpr std::string_view kStartButton = "startButton";
inline constexpr std::string_view kShopButton = "shopButton";
inline constexpr std::string_view kHighScoreValue = "highScoreValue";
inline constexpr std::string_view kSoundButton = "soundButton";
inline constexpr std::string_view kMusicButton = "musicButton";
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kQuitbox = "quitbox";
inline constexpr std::string_view kYes = "yes";
inline constexpr std::string_view kNo = "no";
inline constexpr std::string_view kKeysHint = "keysHint";

inline const Screen& screen() {
  static const Screen s{
      "MainMenu",
      {kStartButton},
      {
          {kCanvas, canvas("HIGHWAY HOP"), {}, {T, {0, -330}, {960, 210}},
           canvasLook(night(0.3f)).text(Font::Display, 170).lettering(kGold, 10), {Shows::Shown, "shown"},
           give<&MainMenu::mainMenu>},
          {kStartButton, button("PLAY"), {}, {C, {0, -120}, {640, 200}}, buttonLook(kGo, Shape::Pill, "play", 100),
           Shows::Shown, give<&MainMenu::startButton>},
          {kShopButton, button("SHOP"), {}, {C, {0, -370}, {520, 150}}, buttonLook(kBlue, Shape::Pill, "shop"),
           Shows::Shown, give<&MainMenu::shopButton>},
          {kHighScoreValue, richLabel("0"), {}, {T, {0, -575}, {520, 130}},
           labelLook(80, Shape::Pill, "trophy").heading("BEST"), Shows::Text, give<&MainMenu::highScoreValue>},
          // The sound switches show their state in their pictures, which the
          // sound manager sets.
          {kSoundButton, button(), {}, {BL, {130, 310}, {150, 150}}, buttonLook(kPanel, Shape::Circle, "soundon"),
           Shows::Nothing, give<&SoundManager::soundButton>},
          {kMusicButton, button(), {}, {BL, {310, 310}, {150, 150}}, buttonLook(kPanel, Shape::Circle, "musicon"),
           Shows::Nothing, give<&SoundManager::musicButton>},
          {kQuit, button(), {}, {BR, {-130, 310}, {150, 150}}, buttonLook(kRed, Shape::Circle, "quit"), Shows::Shown,
           give<&MainMenu::quit>},
          {kQuitbox, box(), {}, {C, {0, 40}, {860, 400}}, panelLook("Leave the road?").dimming(night(0.55f)), Shows::Shown,
           give<&MainMenu::quitbox>},
          {kYes, button("QUIT"), kQuitbox, {C, {-200, -40}, {320, 144}}, buttonLook(kRed, Shape::Pill, "yes", 64),
           Shows::Shown, give<&MainMenu::yes>},
          {kNo, button("STAY"), kQuitbox, {C, {200, -40}, {320, 144}}, buttonLook(kGreen, Shape::Pill, "no", 64),
           Shows::Shown, give<&MainMenu::no>},
          {kKeysHint, label(""), {}, {B, {0, 470}, {980, 80}}, labelLook(40, Shape::Pill, {}, Font::Body),
           Shows::Nothing, give<&MainMenu::keysHint>},
      },
      {},
      // In a wide window the column is shorter: the title under the
      // banner's strip, the switches in the bottom corners, and the quit box
      // between the best score and the shop button.
      {
          {kCanvas, {T, {0, -195}, {1000, 150}}},
          {kStartButton, {C, {0, -100}, {640, 200}}},
          {kShopButton, {C, {0, -325}, {520, 150}}},
          {kHighScoreValue, {T, {0, -385}, {520, 120}}},
          {kSoundButton, {BL, {130, 130}, {150, 150}}},
          {kMusicButton, {BL, {310, 130}, {150, 150}}},
          {kQuit, {BR, {-130, 130}, {150, 150}}},
          {kQuitbox, {C, {0, -78}, {860, 336}}},
          {kYes, {C, {-200, -128}, {320, 144}}},
          {kNo, {C, {200, -128}, {320, 144}}},
          {kKeysHint, {B, {0, 60}, {980, 80}}},
      }};
  return s;
}

}  // namespace hh::screens::main_menu

#pragma once
#include <string_view>

#include "audio/sound_manager.hpp"
#include "scene/screens/kit.hpp"
#include "screens/pause_menu.hpp"

// The pause screen, which is also the game-over screen: resume or new game
// in one place, home, the sound switches, and the run's score.
namespace hh::screens::pause {

inline constexpr std::string_view kCanvas = "pauseMenu";
inline constexpr std::string_view kResumeButton = "resumeButton";
inline constexpr std::string_view kHomeButton = "homeButton";
inline constexpr std::string_view kPlayButton = "playButton";
inline constexpr std::string_view kSoundPauseButton = "soundPauseButton";
inline constexpr std::string_view kMusicPauseButton = "musicPauseButton";
inline constexpr std::string_view kPauseMenuScore = "pauseMenuScore";
inline constexpr std::string_view kGameOverImage = "gameOverImage";
inline constexpr std::string_view kNewBest = "newBest";
inline constexpr std::string_view kPauseMenuBest = "pauseMenuBest";
inline constexpr std::string_view kRunCoins = "runCoins";

inline const Screen& screen() {
  static const Screen s{
      "PauseMenu",
      {kResumeButton, kPlayButton},
      {
          {kCanvas, canvas(), {}, {}, canvasLook(night(0.55f)), {Shows::Shown, "shown"}, give<&PauseMenu::pauseMenu>},
          {kResumeButton, button("RESUME"), {}, {C, {0, -170}, {600, 170}}, buttonLook(kGo, Shape::Pill, "play", 80),
           Shows::Shown, give<&PauseMenu::resumeButton>},
          {kHomeButton, button("HOME"), {}, {C, {0, -380}, {480, 150}}, buttonLook(kBlue, Shape::Pill, "home"),
           Shows::Shown, give<&PauseMenu::homeButton>},
          {kPlayButton, button("NEW GAME"), {}, {C, {0, -170}, {600, 170}}, buttonLook(kGo, Shape::Pill, "play", 80),
           Shows::Shown, give<&PauseMenu::playButton>},
          {kSoundPauseButton, button(), {}, {C, {-100, -590}, {150, 150}},
           buttonLook(kPanel, Shape::Circle, "soundon"), Shows::Shown,
           give<&PauseMenu::soundPauseButton, &SoundManager::soundPauseButton>},
          {kMusicPauseButton, button(), {}, {C, {100, -590}, {150, 150}},
           buttonLook(kPanel, Shape::Circle, "musicon"), Shows::Shown,
           give<&PauseMenu::musicPauseButton, &SoundManager::musicPauseButton>},
          {kPauseMenuScore, label("0"), {}, {C, {0, 60}, {600, 150}}, labelLook(96, Shape::Pill).heading("SCORE", kCaptionHeight),
           Shows::Text, give<&PauseMenu::pauseMenuScore>},
          // Wider than the picture, so that its heading has room.
          {kGameOverImage, image("gameover"), {}, {T, {0, -530}, {860, 440}},
           pictureLook().heading("GAME OVER", 130).lettering(rgb(0xff5a5f), 9), Shows::Shown,
           give<&PauseMenu::gameOverImage>},
          // The game over's moment, shown with its picture and set by the
          // screens' look: the badge of a new best at the score's corner, or
          // the best under the score, and the run's coins where the sound
          // switches stood.
          {kNewBest, label("NEW BEST!"), kGameOverImage, {C, {250, 150}, {330, 96}},
           labelLook(60, Shape::Pill).filled(kGold).lettering(rgb(0xffffff), 6).celebrated(), {}, keepToTheLook},
          {kPauseMenuBest, label("BEST 0"), kGameOverImage, {C, {0, -50}, {440, 62}}, labelLook(52, Shape::None, "trophy"), {},
           keepToTheLook},
          {kRunCoins, label("0"), kGameOverImage, {C, {0, -590}, {420, 120}},
           labelLook(72, Shape::Pill, "coin").heading("COINS", kCaptionHeight).counting(), {}, keepToTheLook},
      },
      {kResumeButton},
      // In a wide window the score and the buttons keep the middle, and the
      // game over spreads its picture to the left and the run's coins to the
      // right of them, level with each other.
      {
          {kResumeButton, {C, {0, -10}, {600, 170}}},
          {kHomeButton, {C, {0, -220}, {480, 150}}},
          {kPlayButton, {C, {0, -10}, {600, 170}}},
          {kSoundPauseButton, {C, {-100, -420}, {150, 150}}},
          {kMusicPauseButton, {C, {100, -420}, {150, 150}}},
          {kPauseMenuScore, {C, {0, 250}, {600, 150}}},
          {kGameOverImage, {C, {-610, 40}, {580, 420}}},
          {kNewBest, {C, {250, 340}, {330, 96}}},
          {kPauseMenuBest, {C, {0, 140}, {440, 62}}},
          {kRunCoins, {C, {610, 40}, {420, 120}}},
      }};
  return s;
}

}  // namespace hh::screens::pause

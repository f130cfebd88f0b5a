#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/scene.hpp"
#include "platform/widgets.hpp"

namespace hh {

// The one component that makes sound: four effects and the music, and the
// player's two switches for them, saved under kIsSoundKey and kIsMusicKey
// and shown on two pairs of buttons (main menu and pause screen). The effects
// switch is read each time an effect is asked for, so switching it off keeps
// new effects silent and lets one already sounding play out.
class SoundManager : public Component {
 public:
  explicit SoundManager(Scene& scene) : scene_(scene) {}

  AudioSource* carJump = nullptr;
  AudioSource* carSwipe = nullptr;
  AudioSource* carCrash = nullptr;
  AudioSource* backgroundMusic = nullptr;
  AudioSource* collectItemSound = nullptr;
  Button* soundButton = nullptr;
  Button* musicButton = nullptr;
  Button* soundPauseButton = nullptr;
  Button* musicPauseButton = nullptr;
  Sprite soundon, soundoff, musicon, musicoff;

  // Attaches the click handlers, loads the switches and shows them. Must run
  // before anything plays the music, or a saved "off" would be ignored.
  void start() override;

  void playJumpSound();
  void playSwipeSound();
  void playCarCrashSound();
  void playCollectSound();
  // Starts the music from its beginning if the music switch is on, else stops it.
  void playBackGroundSound();

  void SoundButtonClicked();
  void MusicButtonClicked();
  void updateImages();

  int soundSwitch() const { return isSound; }
  int musicSwitch() const { return isMusic; }
  // The sources started since the last call, by field name, each once, in
  // the order of the fields.
  std::vector<std::string> takeStarted();

 private:
  Scene& scene_;
  int isSound = 1;
  int isMusic = 1;
  // Each source's play count at the last takeStarted().
  std::map<const AudioSource*, int> seen_;
};

}  // namespace hh

/*
 * Plays the effects and the music behind two saved switches. Starting binds the buttons, reads the
 * switches from the store and sets the pictures; a click then flips one switch, saves it and
 * updates the pictures. The play methods look at their switch at the moment of the call.
 */
#include "audio/sound_manager.hpp"

#include "economy/saved_keys.hpp"
#include "economy/saved_range.hpp"

namespace hh {

namespace {
// 1 becomes 0 and 0 becomes 1; the remainder takes the sign of the dividend,
// as C++'s % does.
int flipped(int value) { return (value + 1) % 2; }
}  // namespace

void SoundManager::start() {
  soundButton->onClick([this] { SoundButtonClicked(); });
  musicButton->onClick([this] { MusicButtonClicked(); });
  soundPauseButton->onClick([this] { SoundButtonClicked(); });
  musicPauseButton->onClick([this] { MusicButtonClicked(); });
  SavedRange switches(scene_.store());
  isSound = switches.read(kIsSoundKey, isSound, 0, 1);
  isMusic = switches.read(kIsMusicKey, isMusic, 0, 1);
  switches.report(scene_.log(), "Saved sound switches");
  updateImages();
}

void SoundManager::playJumpSound() {
  if (isSound == 1) carJump->play();
}

void SoundManager::playSwipeSound() {
  if (isSound == 1) carSwipe->play();
}

void SoundManager::playCarCrashSound() {
  if (isSound == 1) carCrash->play();
}

void SoundManager::playCollectSound() {
  if (isSound == 1) collectItemSound->play();
}

// With isMusic at 0 this stops the music, so a click on the switch takes effect at once.
void SoundManager::playBackGroundSound() {
  if (isMusic == 1)
    backgroundMusic->play();
  else
    backgroundMusic->stop();
}

// An effect already sounding is not stopped here; the switch only gates later ones. From 1,
// flipped gives (1 + 1) % 2 = 0.
void SoundManager::SoundButtonClicked() {
  isSound = flipped(isSound);
  scene_.store().setInt(kIsSoundKey, isSound);
  updateImages();
}

void SoundManager::MusicButtonClicked() {
  isMusic = flipped(isMusic);
  scene_.store().setInt(kIsMusicKey, isMusic);
  playBackGroundSound();
  updateImages();
}

void SoundManager::updateImages() {
  const Sprite& sound = isSound != 0 ? soundon : soundoff;
  soundButton->picture = sound;
  soundPauseButton->picture = sound;
  const Sprite& music = isMusic != 0 ? musicon : musicoff;
  musicButton->picture = music;
  musicPauseButton->picture = music;
}

// Compares each source's play count with the one kept from the previous call, so several plays in
// between give one name and a source not played since gives none.
std::vector<std::string> SoundManager::takeStarted() {
  std::vector<std::string> started;
  for (auto [source, field] : {std::pair{carJump, "carJump"}, std::pair{carSwipe, "carSwipe"},
                               std::pair{carCrash, "carCrash"}, std::pair{backgroundMusic, "backgroundMusic"},
                               std::pair{collectItemSound, "collectItemSound"}}) {
    int& seen = seen_[source];
    if (source->timesPlayed() != seen) started.emplace_back(field);
    seen = source->timesPlayed();
  }
  return started;
}

}  // namespace hh

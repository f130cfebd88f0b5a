/*
 * Drives the game's sound and music switches through the real buttons and checks what follows: the
 * pictures shown, the values saved, and which sources start or stay silent. Each test calls
 * build() to launch the game on the fixture's store; close() and a second build() stand for a
 * relaunch, with the store carrying the switches across. Sources are judged by isPlaying() and by
 * timesPlayed(), which counts starts, while takeStarted() gives the names started since it was
 * last asked.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>

#include "audio/sound_manager.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

using test::GameFixture;
using Pictures = std::vector<std::string>;

class SoundManagerTest : public GameFixture {
 protected:
  SoundManager& sounds() { return game().soundManager(); }
  // The name must be that of a Button in the built scene, since the cast's result is used
  // unchecked.
  Button& button(const char* name) { return *dynamic_cast<Button*>(scene().findWidget(name)); }
  // The four buttons' pictures, main menu pair first.
  std::vector<std::string> pictures() {
    return {button("soundButton").picture.name, button("musicButton").picture.name,
            button("soundPauseButton").picture.name, button("musicPauseButton").picture.name};
  }
  // A button acts only while its screen shows: the main menu's pair at home,
  // the pause screen's pair once a run is paused.
  void tap(const char* name) {
    // The match is case-sensitive: "soundPauseButton" ends this way, "pauseButton" does not.
    const bool onPauseScreen = std::string_view(name).ends_with("PauseButton");
    // A second tap on the same pause screen finds the button usable already, so no new run is
    // started.
    if (onPauseScreen && !button(name).usable()) {
      gm().initGame();
      button("pauseButton").click();
    }
    // A failure here leaves only tap(), before the click; the calling test carries on.
    ASSERT_TRUE(button(name).usable()) << name;
    button(name).click();
  }
};

TEST_F(SoundManagerTest, AFirstLaunchHasBothSwitchesOnAndTheMusicPlaying) {
  build();
  EXPECT_EQ(sounds().soundSwitch(), 1);
  EXPECT_EQ(sounds().musicSwitch(), 1);
  EXPECT_EQ(pictures(), (Pictures{"soundon", "musicon", "soundon", "musicon"}));
  EXPECT_TRUE(sounds().backgroundMusic->isPlaying());
  EXPECT_EQ(sounds().backgroundMusic->timesPlayed(), 1);
}

// Either button of a pair flips the same switch, shown on both pairs, and
// saved at once.
struct Click {
  const char* button;
  const char* key;
  // What pictures() gives after one press, in its order: main menu sound and music, then pause
  // screen sound and music.
  Pictures after;
};

class SwitchClick : public SoundManagerTest, public ::testing::WithParamInterface<Click> {};

TEST_P(SwitchClick, ShowsOnBothPairsAndIsSavedAtOnce) {
  build();
  tap(GetParam().button);
  EXPECT_EQ(pictures(), GetParam().after);
  // The fallback of -1 tells a key that was never written from a saved 0.
  EXPECT_EQ(store().getInt(GetParam().key, -1), 0);
  tap(GetParam().button);
  EXPECT_EQ(pictures(), (Pictures{"soundon", "musicon", "soundon", "musicon"}));
  EXPECT_EQ(store().getInt(GetParam().key, -1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SwitchClick,
    ::testing::Values(Click{"soundButton", "isSound", {"soundoff", "musicon", "soundoff", "musicon"}},
                      Click{"soundPauseButton", "isSound", {"soundoff", "musicon", "soundoff", "musicon"}},
                      Click{"musicButton", "isMusic", {"soundon", "musicoff", "soundon", "musicoff"}},
                      Click{"musicPauseButton", "isMusic", {"soundon", "musicoff", "soundon", "musicoff"}}));

TEST_F(SoundManagerTest, SwitchesPersistAcrossLaunchesAndASavedMusicOffKeepsItSilentAtStartUp) {
  build();
  tap("soundButton");
  // This tap also starts and pauses a run, so the switches are changed from both screens before
  // the relaunch.
  tap("musicPauseButton");
  close();
  build();
  EXPECT_EQ(sounds().soundSwitch(), 0);
  EXPECT_EQ(sounds().musicSwitch(), 0);
  EXPECT_EQ(pictures(), (Pictures{"soundoff", "musicoff", "soundoff", "musicoff"}));
  EXPECT_FALSE(sounds().backgroundMusic->isPlaying());
  EXPECT_EQ(sounds().backgroundMusic->timesPlayed(), 0);
  // Time enough for a start that comes some frames after launch to show up in the count.
  frames(120);
  EXPECT_EQ(sounds().backgroundMusic->timesPlayed(), 0);
}

TEST_F(SoundManagerTest, EffectsOffKeepsNewEffectsSilentWithoutCuttingOneThatPlays) {
  build();
  AudioSource& chime = *sounds().collectItemSound;
  sounds().playCollectSound();
  ASSERT_EQ(chime.timesPlayed(), 1);
  tap("soundButton");
  EXPECT_TRUE(chime.isPlaying());
  sounds().playCollectSound();
  sounds().playJumpSound();
  sounds().playSwipeSound();
  sounds().playCarCrashSound();
  // Still the one start from before the switch went off: the refused call neither restarted the
  // chime nor stopped it.
  EXPECT_EQ(chime.timesPlayed(), 1);
  for (AudioSource* s : {sounds().carJump, sounds().carSwipe, sounds().carCrash}) EXPECT_EQ(s->timesPlayed(), 0);
  // Music is a switch of its own.
  EXPECT_TRUE(sounds().backgroundMusic->isPlaying());
}

TEST_F(SoundManagerTest, MusicOffStopsItAtOnceAndOnRestartsItFromTheBeginning) {
  build();
  AudioSource& music = *sounds().backgroundMusic;
  button("musicButton").click();
  EXPECT_FALSE(music.isPlaying());
  button("musicButton").click();
  EXPECT_TRUE(music.isPlaying());
  // One start at launch and one when the switch came back on.
  EXPECT_EQ(music.timesPlayed(), 2);
}

TEST_F(SoundManagerTest, ARepeatedPickupRestartsItsOwnSourceWhileOtherEffectsSoundOnTheirs) {
  build();
  sounds().playCollectSound();
  sounds().playCarCrashSound();
  sounds().playCollectSound();
  EXPECT_EQ(sounds().collectItemSound->timesPlayed(), 2);
  EXPECT_EQ(sounds().carCrash->timesPlayed(), 1);
  EXPECT_TRUE(sounds().collectItemSound->isPlaying() && sounds().carCrash->isPlaying());
  // The chime is listed once though it started twice, and the order is not that of the calls: the
  // music started first, at launch, yet follows the crash.
  EXPECT_EQ(sounds().takeStarted(), (std::vector<std::string>{"carCrash", "backgroundMusic", "collectItemSound"}));
  EXPECT_TRUE(sounds().takeStarted().empty());
}

TEST_F(SoundManagerTest, TheRunAsksForEffectsAtItsMoments) {
  build();
  gm().initGame();
  frames(2);
  // Empties the list of what launch and the run's start played, so that the exact comparisons
  // below see only the effect each key press causes.
  sounds().takeStarted();
  scene().input().pressKey(Key::Right);
  frames(1);
  EXPECT_EQ(sounds().takeStarted(), std::vector<std::string>{"carSwipe"});
  frames(30);
  scene().input().pressKey(Key::Up);
  frames(1);
  EXPECT_EQ(sounds().takeStarted(), std::vector<std::string>{"carJump"});
}

// A switch saved as anything but 0 or 1 (a damaged or edited file) reads as
// the nearest of the two, shown, heard and saved so, and said once in the
// log; the next press flips it visibly.
TEST_F(SoundManagerTest, ASavedSwitchOutOfRangeReadsAsTheNearestAndIsSavedSo) {
  struct Case {
    int saved;
    int read;
  };
  // Values above 1 read as 1 and those below 0 as 0, out to both ends of int: 5 gives 1, -1 gives
  // 0.
  for (const Case c : {Case{2, 1}, Case{5, 1}, Case{INT_MAX, 1}, Case{-1, 0}, Case{INT_MIN, 0}}) {
    SCOPED_TRACE(c.saved);
    // Both are saved before build(), because the switches are read and mended at launch.
    store().setInt("isSound", c.saved);
    store().setInt("isMusic", c.saved);
    build();
    EXPECT_EQ(sounds().soundSwitch(), c.read);
    EXPECT_EQ(sounds().musicSwitch(), c.read);
    // 99 is neither a valid switch nor one of the saved cases, so a missing key cannot pass for a
    // mended one.
    EXPECT_EQ(store().getInt("isSound", 99), c.read);
    EXPECT_EQ(store().getInt("isMusic", 99), c.read);
    const std::string on = c.read ? "on" : "off";
    EXPECT_EQ(pictures(), (Pictures{"sound" + on, "music" + on, "sound" + on, "music" + on}));
    EXPECT_EQ(sounds().backgroundMusic->isPlaying(), c.read == 1);
    sounds().playJumpSound();
    // The switch's value doubles as the expected count: one start when it reads 1, none when it
    // reads 0.
    EXPECT_EQ(sounds().carJump->timesPlayed(), c.read);
    int lines = 0;
    for (const Log::Line& line : scene().log().take()) {
      if (line.text.find("out of range") == std::string::npos) continue;
      ++lines;
      // Both switches must be named in the same line, such as "isSound 5 as 1" and "isMusic 5 as
      // 1"; a line for each would fail here and in the count below.
      EXPECT_NE(line.text.find(fmt::format("isSound {} as {}", c.saved, c.read)), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(fmt::format("isMusic {} as {}", c.saved, c.read)), std::string::npos) << line.text;
    }
    EXPECT_EQ(lines, 1);

    tap("soundButton");
    // The press starts from the mended value, not the saved one: a saved 5 reads as 1 and goes to
    // 0.
    EXPECT_EQ(sounds().soundSwitch(), 1 - c.read);
    EXPECT_EQ(button("soundButton").picture.name, c.read ? "soundoff" : "soundon");
    // The store now holds only 0 or 1 for each switch, so this launch has nothing to mend or log.
    close();
    build();
    for (const Log::Line& line : scene().log().take())
      EXPECT_EQ(line.text.find("out of range"), std::string::npos) << "mended once, quiet after: " << line.text;
  }
}

}  // namespace
}  // namespace hh

/*
 * Plays AudioSource objects through the SDL_mixer output and checks either the samples that come
 * out or the channels SDL_mixer reports busy. A test marks sources with play() or stop(), and
 * handing the list to the output's play() carries those marks to the mixer, so tests call it after
 * changing a source. The later tests cover clips that arrive after playing began, a device opened
 * on another thread, and the silent output used when no device opens.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <thread>

#include "audio/clip_maker.hpp"
#include "audio/clips.hpp"
#include "platform/headless/null_audio_output.hpp"
#include "platform/mixer/mixer_output.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// SDL's disk driver plays into a file in real time: what a player would hear.
class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
  std::string file() const { return (dir.path() / "heard.raw").string(); }
  // A fallback to the silent output is reported here, since channel counts and samples would then
  // mean nothing. Clips are added before returning, so tests of late clips open the output
  // themselves.
  std::unique_ptr<AudioOutput> open() {
    auto output = mixer::openAudioOutput(log);
    EXPECT_EQ(dynamic_cast<NullAudioOutput*>(output.get()), nullptr) << "no disk device";
    for (std::string_view name : clips::names()) output->addClip(std::string(name), clips::make(name));
    return output;
  }
  // Sources sit behind unique_ptr so the returned reference stays valid when a later call grows
  // the vector.
  AudioSource& source(std::string_view clip, bool loop = false) {
    sources.push_back(std::make_unique<AudioSource>(std::string(clip), loop));
    return *sources.back();
  }
  void play(AudioOutput& output) { output.play(sources); }
  static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  // The 16-bit samples written so far.
  std::vector<Sint16> heard() const {
    const std::string bytes = test::readFile(file());
    std::vector<Sint16> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }

  test::TempDir dir;
  Log log;
  std::vector<std::unique_ptr<AudioSource>> sources;
};

TEST_F(MixerOutputTest, AllSoundsAtOnceAreHeardAndTheMixDoesNotClip) {
  {
    // The inner scope destroys the output before the samples are read, so the file is no longer
    // being written.
    auto output = open();
    for (std::string_view name : clips::names()) source(name, name == clips::kMusic).play();
    play(*output);
    wait(400);
  }
  const std::vector<Sint16> s = heard();
  ASSERT_GT(s.size(), 2u * 44100 / 10);
  int loudest = 0, atLimit = 0;
  for (Sint16 v : s) {
    loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    // Counts samples at either end of the 16-bit range, -32768 included; a mix that clips would
    // pile up there.
    atLimit += v >= 32767 || v <= -32767;
  }
  EXPECT_GT(loudest, 32767 / 8);
  EXPECT_LT(loudest, 32767);
  EXPECT_EQ(atLimit, 0);
}

TEST_F(MixerOutputTest, EachSourceHasAChannelOfItsOwnAndAPlayAgainRestartsIt) {
  auto output = open();
  AudioSource& chime = source(clips::kChime);
  AudioSource& crash = source(clips::kCrash);
  chime.play();
  play(*output);
  chime.play();
  play(*output);
  // Argument -1 counts channels over the whole mixer: a second channel for the restarted chime
  // would make this 2.
  EXPECT_EQ(Mix_Playing(-1), 1);
  crash.play();
  play(*output);
  EXPECT_EQ(Mix_Playing(-1), 2);

  // An effect that has played out is told so.
  wait(800);
  play(*output);
  EXPECT_FALSE(chime.isPlaying());
}

TEST_F(MixerOutputTest, StoppedMusicFallsSilentAtOnceAndPauseHoldsEverySound) {
  auto output = open();
  AudioSource& music = source(clips::kMusic, true);
  music.play();
  play(*output);
  ASSERT_EQ(Mix_Playing(-1), 1);
  output->pause();
  EXPECT_EQ(Mix_Paused(-1), 1);
  output->resume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  music.stop();
  play(*output);
  // Read without a wait after the pass, so a fade-out would still count as playing and fail here.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerOutputTest, MusicPlayedBeforeItsClipIsMadeStartsWhenItArrives) {
  auto output = mixer::openAudioOutput(log);
  AudioSource& music = source(clips::kMusic, true);
  AudioSource& jump = source(clips::kJump);
  music.play();
  jump.play();
  play(*output);
  // Without clips both requests find nothing to play, but only the music stays wanted.
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FALSE(jump.isPlaying()) << "a late effect is dropped";
  output->addClip(std::string(clips::kMusic), clips::make(clips::kMusic));
  play(*output);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerOutputTest, ClipsMadeOnTheirOwnThreadArriveAndTheMusicStartsWithThem) {
  auto output = mixer::openAudioOutput(log);
  AudioSource& music = source(clips::kMusic, true);
  music.play();
  // Declared after the output, so it is destroyed first and the output outlives the maker that was
  // given it.
  const ClipMaker maker(*output);
  bool started = false;
  // Waits at most 600 passes of 10 ms, about six seconds, and stops as soon as the music has a
  // channel.
  for (int frame = 0; frame < 600 && !started; ++frame) {
    play(*output);
    started = Mix_Playing(-1) == 1;
    wait(10);
  }
  EXPECT_TRUE(started);
}

// The window's thread starts the sound system, another opens the device
// while the window comes up, and the frames play through it.
TEST_F(MixerOutputTest, ADeviceOpenedOnAnotherThreadIsHeardFromTheFrameThread) {
  {
    mixer::AudioOutputOpening opening(log);
    std::unique_ptr<AudioOutput> output;
    // Joined at once, so the opening has finished before this thread touches the output.
    std::thread([&] { output = opening.open(); }).join();
    ASSERT_EQ(dynamic_cast<NullAudioOutput*>(output.get()), nullptr) << "no disk device";
    output->addClip(std::string(clips::kCrash), clips::make(clips::kCrash));
    source(clips::kCrash).play();
    play(*output);
    EXPECT_EQ(Mix_Playing(-1), 1);
    wait(300);
  }
  int loudest = 0;
  for (Sint16 v : heard()) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  EXPECT_GT(loudest, 32767 / 8);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the output stops the sound system";
}

TEST_F(MixerOutputTest, AnOpeningNeverOpenedStopsTheSoundSystem) {
  {
    const mixer::AudioOutputOpening opening(log);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(NoSoundDevice, GivesOneLogLineAndASilentOutput) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log log;
  auto output = mixer::openAudioOutput(log);
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_NE(dynamic_cast<NullAudioOutput*>(output.get()), nullptr);
  const auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("No sound device"), std::string::npos) << lines[0].text;
}

}  // namespace
}  // namespace hh

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "audio/clips.hpp"
#include "platform/audio_output.hpp"

namespace hh {
namespace {

float peak(const std::vector<float>& s) {
  float most = 0;
  for (float v : s) most = std::max(most, std::abs(v));
  return most;
}

float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float seconds(const std::vector<float>& s) { return static_cast<float>(s.size()) / AudioOutput::kSampleRate; }

TEST(Clips, EachIsMadeAtItsLevelAndAllAtOnceStayBelowFullScale) {
  float sum = 0;
  for (std::string_view name : clips::names()) {
    const std::vector<float> s = clips::make(name);
    ASSERT_FALSE(s.empty()) << name;
    EXPECT_NEAR(peak(s), clips::peakLevel(name), 1e-4) << name;
    // Not a click or a near silence: each has a body of sound.
    EXPECT_GT(rms(s), 0.1f * clips::peakLevel(name)) << name;
    sum += peak(s);
  }
  EXPECT_LT(sum, 1.0f);
}

TEST(Clips, EffectsAreShortAndEndInSilence) {
  for (std::string_view name : {clips::kJump, clips::kSwipe, clips::kCrash, clips::kChime}) {
    const std::vector<float> s = clips::make(name);
    EXPECT_LE(seconds(s), 1.0f) << name;
    EXPECT_EQ(s.back(), 0.0f) << name;
  }
}

TEST(Clips, TheMusicLoopsForAtLeastThirtySecondsWithoutASeam) {
  const std::vector<float> s = clips::make(clips::kMusic);
  EXPECT_GE(seconds(s), 30.0f);
  // Across the loop point the wave moves no more than it does elsewhere.
  float steepest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), steepest);
  EXPECT_LT(std::abs(s.front() - s.back()), 0.05f);
}

TEST(Clips, AreTheSameEveryTime) { EXPECT_EQ(clips::make(clips::kCrash), clips::make(clips::kCrash)); }

TEST(Clips, AnUnknownNameGivesNoSamples) { EXPECT_TRUE(clips::make("honk").empty()); }

// The page makes the music in pieces between frames, the desktop whole on a
// thread: the same bytes, however the pieces fall (one sample, an odd
// size that cuts notes anywhere, or more than a note at once).
class MusicInPieces : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MusicInPieces, AreTheMusicMadeWholeByteForByte) {
  const std::vector<float> whole = clips::make(clips::kMusic);
  std::unique_ptr<clips::MusicMaker> maker = clips::musicMaker();
  std::size_t pieces = 1;
  while (!maker->make(GetParam())) ++pieces;
  const std::vector<float> pieced = maker->take();
  ASSERT_EQ(pieced.size(), whole.size());
  EXPECT_EQ(std::memcmp(pieced.data(), whole.data(), whole.size() * sizeof(float)), 0);
  // Each piece did at most its share: the music was not made in one go.
  EXPECT_GE(pieces, whole.size() / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Clips, MusicInPieces, ::testing::Values(1, 4097, 100000));

}  // namespace
}  // namespace hh

/*
 * Checks that clips made a slice at a time match those made whole. Each test gives a ClipSlices a
 * recording output and calls makeNext until done() says there is no more, then compares what
 * arrived with clips::names() and clips::make().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/clip_slices.hpp"
#include "audio/clips.hpp"

namespace hh {
namespace {

// An output that keeps every clip it is given, in order.
class KeptClips final : public AudioOutput {
 public:
  struct Clip {
    std::string name;
    std::vector<float> samples;
  };
  void addClip(std::string name, std::vector<float> samples) override {
    clips.push_back({std::move(name), std::move(samples)});
  }
  void play(const std::vector<std::unique_ptr<AudioSource>>&) override {}
  void pause() override {}
  void resume() override {}

  std::vector<Clip> clips;
};

bool sameBytes(const std::vector<float>& a, const std::vector<float>& b) {
  // Sizes are compared first so that memcmp never reads past the shorter buffer; comparing bytes
  // also tells 0.0 from -0.0, which == on floats would not.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ClipSlices, HandOverEveryClipInOrderAsClipsMakeThem) {
  KeptClips output;
  ClipSlices slices(output);
  while (!slices.done()) slices.makeNext(4096);
  ASSERT_EQ(output.clips.size(), clips::names().size());
  for (std::size_t i = 0; i < output.clips.size(); ++i) {
    EXPECT_EQ(output.clips[i].name, clips::names()[i]);
    EXPECT_TRUE(sameBytes(output.clips[i].samples, clips::make(clips::names()[i]))) << output.clips[i].name;
  }
}

TEST(ClipSlices, MakeAnEffectASliceAndTheMusicOverManyWithoutHandingOverPartOfIt) {
  KeptClips output;
  ClipSlices slices(output);
  // Relies on the music being the last name: each clip before it must arrive whole after a single
  // call.
  const std::size_t effects = clips::names().size() - 1;
  for (std::size_t i = 1; i <= effects; ++i) {
    slices.makeNext(4096);
    EXPECT_EQ(output.clips.size(), i);
  }
  const std::size_t musicSamples = clips::make(clips::kMusic).size();
  std::size_t musicSlices = 0;
  while (!slices.done()) {
    slices.makeNext(4096);
    ++musicSlices;
    if (!slices.done()) {
      EXPECT_EQ(output.clips.size(), effects);
    }
  }
  // The division rounds down, so 10000 samples would demand at least 2 slices, not 3.
  EXPECT_GE(musicSlices, musicSamples / 4096);
  ASSERT_EQ(output.clips.size(), effects + 1);
  EXPECT_EQ(output.clips.back().name, clips::kMusic);
  // A call after the end must hand over nothing more.
  slices.makeNext(4096);
  EXPECT_EQ(output.clips.size(), effects + 1);
}

}  // namespace
}  // namespace hh

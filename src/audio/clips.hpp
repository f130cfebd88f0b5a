#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "audio/music.hpp"

namespace hh::clips {

// The clips of the game's sounds, by the names the scene's audio sources use.
inline constexpr std::string_view kJump = "jump";
inline constexpr std::string_view kSwipe = "swipe";
inline constexpr std::string_view kCrash = "crash";
inline constexpr std::string_view kChime = "chime";
inline constexpr std::string_view kMusic = "music";

// Every clip's name, music last: it is the slowest to make.
std::span<const std::string_view> names();

// Makes one clip as mono samples at the output's sample rate, at the level
// it is mixed at: with all five sounding at once the sum stays below full
// scale. Deterministic; an unknown name gives no samples.
std::vector<float> make(std::string_view name);

// The loudest sample each clip is made to reach.
float peakLevel(std::string_view name);

// The music's clip made a piece at a time: what make(kMusic) gives, sample
// for sample.
std::unique_ptr<MusicMaker> musicMaker();

}  // namespace hh::clips

#pragma once
#include <string>

namespace hh {

// A sound source of the scene, as state: the sound backend plays what it says.
class AudioSource {
 public:
  explicit AudioSource(std::string clip, bool loop = false) : clip_(std::move(clip)), loop_(loop) {}
  const std::string& clip() const { return clip_; }
  bool loops() const { return loop_; }

  // Starts the clip from its beginning, cutting off what it was playing.
  void play() {
    playing_ = true;
    ++timesPlayed_;
  }
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int timesPlayed() const { return timesPlayed_; }
  // The sound backend reports a clip that has played to its end.
  void finished() { playing_ = loop_ && playing_; }

 private:
  std::string clip_;
  bool loop_;
  bool playing_ = false;
  int timesPlayed_ = 0;
};

}  // namespace hh

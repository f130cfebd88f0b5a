/*
 * Adds the sounds subcommand, which makes each named clip and writes it as a WAV file into the
 * chosen folder, stopping with exit status 1 at the first file that fails.
 */
#include "app/sounds_command.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "audio/clips.hpp"
#include "platform/audio_output.hpp"
#include "platform/printable.hpp"

namespace hh {

namespace {

// Shifting takes the bytes from the lowest up, so the result does not depend on the machine's byte
// order: 258 in 2 bytes gives 2, then 1.
void put(std::ostream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The plain 44-byte RIFF header, then the samples, little-endian.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const std::uint32_t rate = AudioOutput::kSampleRate;
  out.write("RIFF", 4);
  // The size counts what follows it, the 44-byte header less its first 8 plus the data: 100
  // samples give 200 data bytes and 236 here.
  put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, rate, 4);
  put(out, rate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, dataBytes, 4);
  // Samples are expected within -1..1, which become -32767..32767.
  for (float s : samples) put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))), 2);
  // Flushing first brings out a write error still held back by the buffer; a file that never
  // opened gives false as well.
  return static_cast<bool>(out.flush());
}

}  // namespace

void addSoundsCommand(CLI::App& app) {
  auto dir = std::make_shared<std::string>();
  CLI::App* sounds = app.add_subcommand("sounds", "Write the game's sounds as WAV files");
  sounds->add_option("--out", *dir, "Folder to write jump.wav, swipe.wav, crash.wav, chime.wav, music.wav")->required();
  sounds->callback([dir] {
    std::error_code ec;
    // The error code is not looked at, since a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(*dir, ec);
    for (std::string_view name : clips::names()) {
      const std::filesystem::path file = std::filesystem::path(*dir) / (std::string(name) + ".wav");
      if (!writeWav(file, clips::make(name))) {
        std::cerr << "highway-hop sounds: cannot write " << printable(file.string()) << "\n";
        throw CLI::RuntimeError(1);
      }
      std::cout << printable(file.string()) << "\n";
    }
  });
}

}  // namespace hh

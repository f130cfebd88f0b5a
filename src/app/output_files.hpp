#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hh {

// A file a command writes, as its flag names it ("--trace", "--save-log",
// "--screenshot").
struct OutputFile {
  std::string flag;
  std::filesystem::path file;
};

// Checks every output before the command touches anything: none may lie in a
// data folder (the saved game, its queue, its lock and the damaged saves
// moved aside all live there), be one of the inputs or another output, or
// sit where it cannot be written (a folder, or in a folder that is missing
// or read-only). Throws std::invalid_argument naming the flag and the file;
// creates nothing.
void checkOutputFiles(const std::vector<OutputFile>& outputs, const std::vector<std::filesystem::path>& dataDirs,
                      const std::vector<std::filesystem::path>& inputs);

}  // namespace hh

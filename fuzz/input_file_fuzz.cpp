// Any bytes as a sim input file: the parser gives actions or one clear
// message naming the line, never a crash, a hang or a raw control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/sim_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    for (const hh::InputAction& a : hh::readInput(in, "input.jsonl"))
      if (a.frame < 1) std::abort();
  } catch (const std::runtime_error& e) {
    for (const char* c = e.what(); *c; ++c)
      if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) std::abort();
  }
  return 0;
}

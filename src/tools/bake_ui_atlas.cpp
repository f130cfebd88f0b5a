// Bakes the UI atlas from the game's two fonts into the file shipped beside
// them, when the game is built:
//   hh-bake-ui-atlas DISPLAY_FONT BODY_FONT OUT
#include <exception>
#include <iostream>

#include "platform/gl/ui_atlas_file.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: hh-bake-ui-atlas DISPLAY_FONT BODY_FONT OUT\n";
    return 2;
  }
  try {
    hh::gl::writeUiAtlas(hh::gl::bakeUiAtlas(argv[1], argv[2]), argv[3], argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "hh-bake-ui-atlas: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

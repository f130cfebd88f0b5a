#pragma once
#include <filesystem>
#include <string_view>

#include "platform/gl/ui_atlas.hpp"
#include "platform/log.hpp"

namespace hh::gl {

// The UI atlas is baked when the game is built (hh-bake-ui-atlas) and
// shipped beside the fonts, so that no launch renders a glyph or draws a
// picture. The file holds a key of what it was made from (the fonts' bytes,
// the characters asked for beyond ASCII, FreeType's version, the sizes, the
// file's own layout) and a checksum of itself. A file that is missing,
// damaged, not a regular file or made from other fonts is baked afresh at
// the launch, with one line in the log: nothing the file holds can stop the
// game. `extra`: the characters beyond ASCII to render in the body font too
// (see GlyphAtlas::charactersBeyondAscii).

// The shipped file, beside the game's fonts.
std::filesystem::path uiAtlasFile();

// The glyphs of the fonts rendered and the pictures drawn, afresh. Any
// thread. Throws std::runtime_error naming a font that cannot be read.
UiAtlasParts bakeUiAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                         std::u32string_view extra = {});
// From the game's own fonts.
UiAtlasParts bakeUiAtlas(std::u32string_view extra = {});

// Writes whole parts, made from the fonts and the characters, to the file.
// Throws std::runtime_error naming a file that cannot be written.
void writeUiAtlas(const UiAtlasParts& parts, const std::filesystem::path& file,
                  const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                  std::u32string_view extra = {});

// The parts the file holds when it is whole and made from the fonts and the
// characters; else baked afresh, saying why in one line. Any thread.
UiAtlasParts loadUiAtlas(const std::filesystem::path& file, Log& log, const std::filesystem::path& displayFont,
                         const std::filesystem::path& bodyFont, std::u32string_view extra = {});
// The shipped file, of the game's own fonts; with characters beyond its
// own (a banner's), baked afresh with them, without a word.
UiAtlasParts loadUiAtlas(Log& log, std::u32string_view extra = {});

}  // namespace hh::gl

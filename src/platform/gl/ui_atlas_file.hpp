#pragma once
#include <filesystem>
#include <string_view>

#include "platform/gl/ui_atlas.hpp"
#include "platform/log.hpp"

namespace hh::gl {

// The UI atlas kept whole in the cache folder, so that a launch after the
// first renders no glyph and draws no picture. The file holds a key of what
// it was made from (the fonts' bytes, the characters asked for beyond ASCII,
// FreeType's version, the pictures' shaders, the sizes, the file's own
// layout); a file with another key is
// stale. A stale or damaged file is made afresh and written over, with one
// line in the log; a missing one is made afresh without a word. Nothing
// the file holds can stop the game.

// The file in a cache folder.
std::filesystem::path uiAtlasFile(const std::filesystem::path& cacheDir);

// The parts kept in cacheDir/uiAtlasFile, or the glyphs rendered afresh
// (with no pictures yet) to be kept there once whole. Any thread. Throws
// std::runtime_error naming a font that cannot be read, when it must be.
// `extra`: the characters beyond ASCII to render in the body font too (see
// GlyphAtlas::charactersBeyondAscii).
UiAtlasParts prepareUiAtlas(const std::filesystem::path& cacheDir, Log& log,
                            const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                            std::u32string_view extra = {});
// From the game's own fonts.
UiAtlasParts prepareUiAtlas(const std::filesystem::path& cacheDir, Log& log, std::u32string_view extra = {});
// The glyphs of the game's own fonts rendered afresh, kept nowhere.
UiAtlasParts bakeUiAtlas(std::u32string_view extra = {});

// Writes whole parts (with their pictures) to their file; does nothing
// for parts that are kept nowhere.
void keepUiAtlas(const UiAtlasParts& parts);

}  // namespace hh::gl

#include "platform/gl/ui_atlas_file.hpp"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/assets.hpp"
#include "platform/gl/cache_file.hpp"
#include "platform/regular_file.hpp"
#include "platform/threads.hpp"

namespace hh::gl {

namespace {

// The file: magic, key, glyphs, cap heights, the count of the other glyphs
// and they, glyph pixels, picture pixels, and a checksum of all before it.
// Raising the layout's number makes every file kept before it stale.
constexpr std::string_view kMagic = "HHUIATL\n";
constexpr int kLayout = 3;
static_assert(std::is_trivially_copyable_v<GlyphAtlas::Glyphs>, "the glyphs are kept as their bytes");
static_assert(std::is_trivially_copyable_v<ExtraGlyph>, "the other glyphs are kept as their bytes");

std::size_t glyphPixelBytes() { return static_cast<std::size_t>(GlyphAtlas::kSize.x * GlyphAtlas::kSize.y); }

constexpr std::size_t kHeadBytes =
    kMagic.size() + sizeof(std::uint64_t) + sizeof(GlyphAtlas::Glyphs) + sizeof(std::array<float, 2>);

// The other glyphs asked for, and the replacements, at most.
std::size_t mostExtras(std::u32string_view extra) { return extra.size() + 2; }
// More than the atlas has room for: a file is never read further than
// this, whatever it was made for.
constexpr std::size_t kMostExtrasKept = 4096;

std::size_t fileBytes(std::size_t extras) {
  return kHeadBytes + sizeof(std::uint32_t) + extras * sizeof(ExtraGlyph) + glyphPixelBytes() +
         UiAtlas::pictureBytes() + sizeof(std::uint64_t);
}

// Far more than any font the game ships.
constexpr std::size_t kMostFontBytes = 64 << 20;

std::uint64_t keyOf(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                    std::u32string_view extra) {
  std::uint64_t h = hashOf(fmt::format("layout {}\n{}\n{}\n", kLayout, GlyphAtlas::recipe(), UiAtlas::recipe()));
  h = hashOf({reinterpret_cast<const char*>(extra.data()), extra.size() * sizeof(char32_t)}, h);
  for (const auto& font : {displayFont, bodyFont}) {
    // A font that cannot be read is named when the glyphs are rendered.
    h = hashOf(font.filename().string(), h);
    h = hashOf(readRegularFile(font, kMostFontBytes).bytes, h);
  }
  return h;
}

// Reads a number of bytes that the length check has shown are there.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  T next() {
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::vector<std::uint8_t> next(std::size_t n) {
    std::vector<std::uint8_t> out(n);
    std::memcpy(out.data(), bytes_.data() + at_, n);
    at_ += n;
    return out;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The parts of a file that is whole and of this key; else nothing, with
// the reason in the log.
std::optional<UiAtlasParts> readAtlas(const std::filesystem::path& file, std::uint64_t key, std::size_t mostExtras,
                                      Log& log) {
  const auto damaged = [&](std::string_view why) -> std::optional<UiAtlasParts> {
    log.info(fmt::format("The UI atlas {} is damaged ({}): baked afresh", file.string(), why));
    return std::nullopt;
  };
  const FileRead read = readRegularFile(file, fileBytes(kMostExtrasKept));
  if (read.result == FileRead::Result::Missing) {
    log.info(fmt::format("The UI atlas {} is missing: baked afresh", file.string()));
    return std::nullopt;
  }
  if (read.result == FileRead::Result::Refused) return damaged(read.why);
  const std::string_view all = read.bytes;
  if (all.size() < kMagic.size() + sizeof key || all.substr(0, kMagic.size()) != kMagic)
    return damaged("not an atlas file");
  Reader header(all.substr(kMagic.size()));
  if (header.next<std::uint64_t>() != key) {
    log.info(fmt::format("The UI atlas {} is stale (made from other fonts or characters): baked afresh", file.string()));
    return std::nullopt;
  }
  if (all.size() < fileBytes(0)) return damaged("cut short");
  const std::uint32_t extras = Reader(all.substr(kHeadBytes)).next<std::uint32_t>();
  if (extras > mostExtras) return damaged("too many glyphs");
  if (all.size() != fileBytes(extras)) return damaged(all.size() < fileBytes(extras) ? "cut short" : "too long");
  const std::string_view body = all.substr(0, all.size() - sizeof(std::uint64_t));
  if (Reader(all.substr(body.size())).next<std::uint64_t>() != hashOf(body)) return damaged("its checksum is wrong");

  Reader r(body.substr(kMagic.size() + sizeof key));
  const auto glyphs = r.next<GlyphAtlas::Glyphs>();
  const auto capHeights = r.next<std::array<float, 2>>();
  GlyphAtlas::Extras others(r.next<std::uint32_t>());
  for (ExtraGlyph& e : others) e = r.next<ExtraGlyph>();
  std::vector<std::uint8_t> glyphPixels = r.next(glyphPixelBytes());
  std::vector<std::uint8_t> pictures = r.next(UiAtlas::pictureBytes());
  return UiAtlasParts{GlyphAtlas(glyphs, capHeights, std::move(others), std::move(glyphPixels)), std::move(pictures)};
}

}  // namespace

std::filesystem::path uiAtlasFile() { return assetsDir() / "fonts" / "ui.atlas"; }

UiAtlasParts bakeUiAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                         std::u32string_view extra) {
  // The pictures are drawn while the glyphs are rendered.
  std::future<std::vector<std::uint8_t>> pictures = std::async(kOwnThread, UiAtlas::bakePictures);
  GlyphAtlas glyphs(displayFont, bodyFont, extra);
  return {std::move(glyphs), pictures.get()};
}

UiAtlasParts bakeUiAtlas(std::u32string_view extra) {
  return bakeUiAtlas(GlyphAtlas::displayFontFile(), GlyphAtlas::bodyFontFile(), extra);
}

void writeUiAtlas(const UiAtlasParts& parts, const std::filesystem::path& file,
                  const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                  std::u32string_view extra) {
  if (parts.glyphs.pixels().size() != glyphPixelBytes() || parts.pictures.size() != UiAtlas::pictureBytes())
    throw std::logic_error("only whole UI atlas parts are written");
  const std::uint64_t key = keyOf(displayFont, bodyFont, extra);
  const GlyphAtlas::Extras& extras = parts.glyphs.extras();
  std::string bytes;
  bytes.reserve(fileBytes(extras.size()));
  const auto put = [&](const void* data, std::size_t n) { bytes.append(static_cast<const char*>(data), n); };
  bytes.append(kMagic);
  put(&key, sizeof key);
  put(&parts.glyphs.glyphs(), sizeof(GlyphAtlas::Glyphs));
  put(&parts.glyphs.capHeights(), sizeof(std::array<float, 2>));
  const auto count = static_cast<std::uint32_t>(extras.size());
  put(&count, sizeof count);
  put(extras.data(), extras.size() * sizeof(ExtraGlyph));
  put(parts.glyphs.pixels().data(), parts.glyphs.pixels().size());
  put(parts.pictures.data(), parts.pictures.size());
  const std::uint64_t sum = hashOf(bytes);
  put(&sum, sizeof sum);
  // Written aside and renamed into place: a failed bake leaves no file that
  // looks made.
  std::filesystem::path aside = file;
  aside += ".part";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error(fmt::format("cannot write the UI atlas {}", aside.string()));
  }
  std::error_code failed;
  std::filesystem::rename(aside, file, failed);
  if (failed) throw std::runtime_error(fmt::format("cannot write the UI atlas {}: {}", file.string(), failed.message()));
}

UiAtlasParts loadUiAtlas(const std::filesystem::path& file, Log& log, const std::filesystem::path& displayFont,
                         const std::filesystem::path& bodyFont, std::u32string_view extra) {
  if (std::optional<UiAtlasParts> whole =
          readAtlas(file, keyOf(displayFont, bodyFont, extra), mostExtras(extra), log))
    return std::move(*whole);
  return bakeUiAtlas(displayFont, bodyFont, extra);
}

UiAtlasParts loadUiAtlas(Log& log, std::u32string_view extra) {
  // The shipped file holds the game's own glyphs only: a banner that needs
  // others has its atlas made at the launch, with them.
  if (!extra.empty()) return bakeUiAtlas(extra);
  return loadUiAtlas(uiAtlasFile(), log, GlyphAtlas::displayFontFile(), GlyphAtlas::bodyFontFile());
}

}  // namespace hh::gl

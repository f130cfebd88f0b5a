#include "platform/gl/ui_still_layer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gl/offscreen.hpp"

namespace hh::gl {

namespace {

// The picture is laid over the rectangles of these tiles that any still quad
// touches; elsewhere it holds nothing.
constexpr int kTile = 8;

// Texel for pixel (the picture is the screen's size, sampled at its
// nearest), so that it lands exactly where it was drawn: a plain texture
// lookup, which a software GL runs with less work than a fetch by place.
const char* const kLayVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aPosition / uScreen;
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kLayFragment = R"(
uniform sampler2D uLayer;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uLayer, vUv); }
)";

// Corners are hashed and compared byte for byte, so none may hold padding.
static_assert(sizeof(UiVertex) == 3 * sizeof(glm::vec2) + 8 + sizeof(glm::vec4));

std::uint64_t hashOf(const UiVertex* corners) {
  constexpr std::size_t kWords = 4 * sizeof(UiVertex) / sizeof(std::uint64_t);
  static_assert(4 * sizeof(UiVertex) % sizeof(std::uint64_t) == 0);
  std::uint64_t words[kWords];
  std::memcpy(words, corners, sizeof(words));
  std::uint64_t h = 0x9e3779b97f4a7c15u;
  for (std::uint64_t w : words) {
    h ^= w;
    h = (h << 27 | h >> 37) * 0xff51afd7ed558ccdu;
  }
  return h ^ (h >> 33);
}

ui::Box boundsOf(const UiVertex* corners) {
  ui::Box b{corners[0].position, corners[0].position};
  for (int i = 1; i < 4; ++i) {
    b.min = glm::min(b.min, corners[i].position);
    b.max = glm::max(b.max, corners[i].position);
  }
  return b;
}

bool sameQuads(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(UiVertex)) == 0);
}

}  // namespace

UiStillLayer::UiStillLayer(const std::filesystem::path& cacheDir, bool on)
    : on_(on),
      program_("ui layer", kLayVertex, kLayFragment, cacheDir),
      screenAt_(program_.uniform("uScreen")),
      layerAt_(program_.uniform("uLayer")),
      framebuffer_(Framebuffer::make()),
      picture_(Texture::make()),
      array_(VertexArray::make()),
      tiles_(Buffer::make()) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, tiles_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(glm::vec2)), nullptr);
  glBindVertexArray(0);
}

std::uint32_t UiStillLayer::framesSeen(std::uint64_t hash) const {
  const auto at = std::lower_bound(seen_.begin(), seen_.end(), hash,
                                   [](const Seen& s, std::uint64_t h) { return s.hash < h; });
  return at != seen_.end() && at->hash == hash ? at->frames : 0;
}

void UiStillLayer::sort(const std::vector<UiVertex>& vertices, std::size_t first, glm::ivec2 size) {
  size_ = size;
  still_.clear();
  live_.clear();
  liveBounds_.clear();
  next_.clear();
  const std::size_t quads = vertices.size() / 4;
  if (!on_) {
    live_.insert(live_.end(), vertices.begin() + static_cast<std::ptrdiff_t>(first * 4), vertices.end());
    stale_ = false;
    return;
  }
  // Room for every quad on both sides of each split, so that once a screen
  // has been shown its frames allocate nothing, however its quads split.
  for (auto* seen : {&seen_, &next_}) seen->reserve(quads);
  for (auto* split : {&still_, &live_, &held_}) split->reserve(vertices.size());
  liveBounds_.reserve(quads);
  for (std::size_t q = first; q < quads; ++q) {
    const UiVertex* corners = &vertices[q * 4];
    const std::uint64_t hash = hashOf(corners);
    const std::uint32_t frames = std::min(framesSeen(hash), kSettle) + 1;
    next_.push_back({hash, frames});
    const ui::Box bounds = boundsOf(corners);
    const auto over = [&](const ui::Box& b) { return b.overlaps(bounds); };
    if (frames > kSettle && std::none_of(liveBounds_.begin(), liveBounds_.end(), over)) {
      still_.insert(still_.end(), corners, corners + 4);
    } else {
      live_.insert(live_.end(), corners, corners + 4);
      liveBounds_.push_back(bounds);
    }
  }
  std::sort(next_.begin(), next_.end(), [](const Seen& a, const Seen& b) { return a.hash < b.hash; });
  seen_.swap(next_);
  if (still_.empty()) {
    // An empty picture is laid nowhere; the next one is cleared when drawn.
    held_.clear();
    cover_.clear();
    stale_ = false;
    return;
  }
  stale_ = size_ != heldSize_ || !sameQuads(still_, held_);
}

void UiStillLayer::beginRedraw() {
  GLint draw = 0, read = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  drawnInto_ = static_cast<GLuint>(draw);
  readFrom_ = static_cast<GLuint>(read);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  if (size_ != heldSize_) {
    // On a unit of its own: the quads drawn into it read the atlas from the first.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picture_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.get(), 0);
    checkComplete(size_);
    heldSize_ = size_;
  }
  glViewport(0, 0, size_.x, size_.y);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Laid over a frame later, a quad must come out as if it were blended
  // there: colours kept times their opacity, the opacities laid one over
  // another as the colours are.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiStillLayer::endRedraw() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawnInto_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom_);
  held_ = still_;
  cover();
  glBindBuffer(GL_ARRAY_BUFFER, tiles_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cover_.size() * sizeof(glm::vec2)), cover_.data(),
               GL_STATIC_DRAW);
  ++redraws_;
}

void UiStillLayer::cover() {
  const glm::ivec2 tiles = (size_ + (kTile - 1)) / kTile;
  marked_.assign(static_cast<std::size_t>(tiles.x) * static_cast<std::size_t>(tiles.y), 0);
  for (std::size_t q = 0; q < held_.size() / 4; ++q) {
    const ui::Box b = boundsOf(&held_[q * 4]);
    const glm::ivec2 from = glm::clamp(glm::ivec2{glm::floor(b.min / static_cast<float>(kTile))}, glm::ivec2{0}, tiles);
    const glm::ivec2 to = glm::clamp(glm::ivec2{glm::ceil(b.max / static_cast<float>(kTile))}, glm::ivec2{0}, tiles);
    for (int y = from.y; y < to.y; ++y)
      std::fill_n(marked_.begin() + y * tiles.x + from.x, std::max(to.x - from.x, 0), std::uint8_t{1});
  }
  // Each row's runs of marked tiles, grown down over the rows below while
  // those have the same runs, as rectangles.
  cover_.clear();
  const glm::vec2 screen{size_};
  const auto rectangle = [&](int x0, int x1, int y0, int y1) {
    const glm::vec2 lo = glm::min(glm::vec2{glm::ivec2{x0, y0} * kTile}, screen);
    const glm::vec2 hi = glm::min(glm::vec2{glm::ivec2{x1, y1} * kTile}, screen);
    for (glm::vec2 c : {lo, glm::vec2{hi.x, lo.y}, hi, lo, hi, glm::vec2{lo.x, hi.y}}) cover_.push_back(c);
  };
  const auto row = [&](int y) { return marked_.begin() + y * tiles.x; };
  int top = 0;
  for (int y = 0; y <= tiles.y; ++y) {
    if (y > top && (y == tiles.y || !std::equal(row(y), row(y) + tiles.x, row(top)))) {
      for (int x = 0; x < tiles.x;) {
        if (!row(top)[x]) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < tiles.x && row(top)[x]) ++x;
        rectangle(start, x, top, y);
      }
      top = y;
    }
  }
}

void UiStillLayer::lay() const {
  if (cover_.empty()) return;
  program_.use();
  glUniform2f(screenAt_, static_cast<float>(size_.x), static_cast<float>(size_.y));
  glUniform1i(layerAt_, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, picture_.get());
  glActiveTexture(GL_TEXTURE0);
  // The picture's colours are premultiplied already. The frame stays
  // opaque: an opacity of one laid under any other is one.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(array_.get());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cover_.size()));
  glBindVertexArray(0);
}

}  // namespace hh::gl

/*
 * Turns a widget's anchor, offset and size into a box in window pixels, y up. The canvas gives the
 * frame, the frame's shape picks the layout, and the layout is placed in it; a widget without one
 * is sized by fractions of the window. Nothing is cached, so a new window size counts from the
 * next call.
 */
#include "platform/ui/layout.hpp"

#include <algorithm>

namespace hh::ui {

namespace {

// Where an anchor lies in a box, as fractions of its width and height.
glm::vec2 anchorPoint(Anchor a) {
  switch (a) {
    case Anchor::TopLeft:
      return {0.0f, 1.0f};
    case Anchor::Top:
      return {0.5f, 1.0f};
    case Anchor::TopRight:
      return {1.0f, 1.0f};
    case Anchor::Left:
      return {0.0f, 0.5f};
    case Anchor::Centre:
      return {0.5f, 0.5f};
    case Anchor::Right:
      return {1.0f, 0.5f};
    case Anchor::BottomLeft:
      return {0.0f, 0.0f};
    case Anchor::Bottom:
      return {0.5f, 0.0f};
    case Anchor::BottomRight:
      return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

}  // namespace

Frame frameOf(const Screen& screen, const Canvas* canvas) {
  Box area = canvas ? Box{glm::vec2{canvas->area.x, canvas->area.y} * screen.size,
                          glm::vec2{canvas->area.z, canvas->area.w} * screen.size}
                    : screen.safeArea();
  // Keeps both sides at least one pixel, so the scale stays above zero even for an empty canvas
  // area.
  area.max = glm::max(area.max, area.min + 1.0f);
  const bool wide = area.size().x > area.size().y;
  // The smaller ratio fits the whole reference: a 1080 by 2400 area gives 1 and 1.25, so the scale
  // is 1.
  const glm::vec2 fit = area.size() / (wide ? kWideReference : kReference);
  return {area, std::min(fit.x, fit.y), wide};
}

const Layout& layoutIn(const Widget& widget, const Frame& frame) {
  const bool hasWide = widget.wideLayout.size.x > 0.0f && widget.wideLayout.size.y > 0.0f;
  return frame.wide && hasWide ? widget.wideLayout : widget.layout;
}

Box place(const Layout& layout, const Frame& frame) {
  const glm::vec2 at = frame.area.min + frame.area.size() * anchorPoint(layout.anchor);
  // The offset moves the widget's centre, so a TopLeft widget 100 wide needs 50 across to touch
  // the left edge.
  const glm::vec2 centre = at + layout.offset * frame.scale;
  const glm::vec2 half = layout.size * frame.scale * 0.5f;
  return {centre - half, centre + half};
}

Box boxOf(const Widget& widget, const Screen& screen) {
  if (widget.layout.size.x > 0.0f && widget.layout.size.y > 0.0f) {
    const Frame frame = frameOf(screen, widget.canvas());
    return place(layoutIn(widget, frame), frame);
  }
  const glm::vec2 centre = widget.rect.anchor * screen.size;
  const glm::vec2 half = widget.rect.size * screen.size * 0.5f;
  return {centre - half, centre + half};
}

}  // namespace hh::ui

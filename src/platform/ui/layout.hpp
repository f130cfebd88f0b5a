#pragma once
#include "platform/ui/screen.hpp"
#include "platform/widgets.hpp"

namespace hh::ui {

// Where a canvas lays its widgets: its area in window pixels and the scale
// from reference pixels to window pixels. The reference screen is fitted
// whole into the area, and what the area has to spare in width or height
// goes between the anchors, so widgets keep to their edges and corners and
// only move further apart on a screen of another shape.
struct Frame {
  Box area;
  float scale = 1.0f;
};

Frame frameOf(const Screen& screen, const Canvas* canvas);
Box place(const Layout& layout, const Frame& frame);
// A widget's box on the screen: its layout on its canvas, or its rect when
// it has no layout.
Box boxOf(const Widget& widget, const Screen& screen);

}  // namespace hh::ui

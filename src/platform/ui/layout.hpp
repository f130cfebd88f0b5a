#pragma once
#include "platform/ui/screen.hpp"
#include "platform/widgets.hpp"

namespace hh::ui {

// Where a canvas lays its widgets: its area in window pixels and the scale
// from reference pixels to window pixels. The reference screen is fitted
// whole into the area, and what the area has to spare in width or height
// goes between the anchors, so widgets keep to their edges and corners and
// only move further apart on a screen of another shape. An area wider than
// it is tall fits the landscape reference instead, so that a phone turned
// on its side keeps its widgets' size and a wide window is not laid out as
// a phone's column.
struct Frame {
  Box area;
  float scale = 1.0f;
  bool wide = false;
};

Frame frameOf(const Screen& screen, const Canvas* canvas);
// The layout a widget takes in a frame: its wide layout in a wide frame,
// when it has one.
const Layout& layoutIn(const Widget& widget, const Frame& frame);
Box place(const Layout& layout, const Frame& frame);
// A widget's box on the screen: its layout (in a wide frame, its wide one)
// on its canvas, or its rect when it has no layout.
Box boxOf(const Widget& widget, const Screen& screen);

}  // namespace hh::ui

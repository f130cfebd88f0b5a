#pragma once

namespace hh {

// What a scene object looks like. Built in code by the scene and drawn by the
// renderer; the scene runtime only carries it from template to clone.
struct Model;

}  // namespace hh

#pragma once

namespace hh {

class Scene;

// The look of every screen in one place: finds the screens' widgets by name
// and sets their layout (on the 1080 x 1920 reference, anchored to the
// edges and corners they belong to) and style, and names each screen's main
// button. A widget the scene lacks is passed over.
void applyScreenLayout(Scene& scene);

}  // namespace hh

#pragma once

namespace hh {

class Scene;

// The game's side of a window that goes away (loses the focus, is minimised
// or hidden, or the app goes to the background), as a phone treats an app
// sent away. Leaving pauses a run the player could pause, as they would
// have. While the window is away and the HUD's pause button cannot be
// pressed (the intro, the tutorial, the menus, the pause screen, and so a
// run just paused by leaving), the game holds its frames: nothing runs on
// without the player.
void pauseOnLeaving(Scene& scene);
bool holdsWhileAway(const Scene& scene);

}  // namespace hh

#pragma once

namespace hh {

// Gives the calling thread, and it alone, a smaller share of the processors
// than the threads that draw the frames: for work that nobody waits on (the
// sounds' making), which then takes little from a frame on a machine with
// few processors. Where the system has no such thing, nothing changes.
void takeBackgroundShare();

}  // namespace hh

#pragma once

namespace hh::test {

// Mesa's software driver keeps a few blocks of its own for as long as it is
// loaded, and is unloaded with the last window; the leak check, no longer
// able to see the driver's pointers to them, then reports them under no name.
// Called once a GL window is open, this marks the loaded drivers never to be
// unloaded, so that the check still sees every block of ours.
void keepGlDriversLoaded();

}  // namespace hh::test

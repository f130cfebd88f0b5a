#pragma once
// The web build's stand-in for libepoxy, under the name the GL backend
// includes: WebGL 2 is GL ES 3.0, whose functions emscripten links directly,
// so there is nothing to load and the GL is never a desktop one.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }

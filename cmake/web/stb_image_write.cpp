// Debian's libstb is a host library; the web build compiles the one stb
// part the game calls (the PNG writer behind screenshots) itself.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

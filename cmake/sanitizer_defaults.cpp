// The sanitizer build's defaults, which AddressSanitizer reads as each of its
// programs starts; a setting given in ASAN_OPTIONS still wins.
//
// GCC's sanitizer runtime (up to 13) takes a shared library's thread-local
// block that happens to start 16 bytes into a page for an old glibc's header
// and reads the block's bounds from the two words before it; the leak check
// at exit then scans wherever those point and dies ("Tracer caught signal
// 11"), at random, in any program that loaded the GL driver. Without that
// guess the check still scans every thread's stack and the game's own
// thread-local data, which is static.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

/*
 * Pins each loaded library whose path contains "/dri/" by reopening it with RTLD_NODELETE.
 */
#include "support/gl_driver_kept.hpp"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace hh::test {

void keepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Nonzero would end the walk here.
        return 0;
      },
      nullptr);
}

}  // namespace hh::test

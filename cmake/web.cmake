# The web build: the same layers as the desktop's (src/CMakeLists.txt), over
# libraries built for wasm by scripts/web-libs into HH_WEB_PREFIX and the
# host's header-only Debian packages, linked into build/web's page. Only
# what the page needs is built; the desktop's commands, tests and benches
# are left out.
set(HH_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs installed the wasm libraries")
if(NOT EXISTS "${HH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HH_WEB_PREFIX (${HH_WEB_PREFIX}) holds no wasm libraries: run scripts/web-libs")
endif()

# C++ exceptions are off by default in emscripten; the game reports with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has coroutines only as std::experimental (platform/coro.hpp),
# which clang 14 calls deprecated at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The header-only libraries come from the host's Debian packages, each linked
# into a folder of its own: /usr/include as a whole would bring the host's C
# library with them.
set(hosted ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${hosted})
foreach(name glm nlohmann toml++ CLI spdlog fmt stb pcg_extras.hpp pcg_random.hpp pcg_uint128.hpp)
  if(NOT EXISTS /usr/include/${name})
    message(FATAL_ERROR "/usr/include/${name} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${name} ${hosted}/${name} SYMBOLIC)
endforeach()
set(PCG_INCLUDE_DIR ${hosted})

# The names src/CMakeLists.txt links, as the desktop's find_package and
# pkg_check_modules make them.
function(hh_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${L_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()
set(lib ${HH_WEB_PREFIX}/lib)
set(inc ${HH_WEB_PREFIX}/include)
hh_web_library(glm::glm INCLUDES ${hosted})
hh_web_library(fmt::fmt INCLUDES ${hosted} DEFINES FMT_HEADER_ONLY)
hh_web_library(spdlog::spdlog INCLUDES ${hosted} LIBS fmt::fmt DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
hh_web_library(nlohmann_json::nlohmann_json INCLUDES ${hosted})
hh_web_library(CLI11::CLI11 INCLUDES ${hosted})
hh_web_library(PkgConfig::TOMLPLUSPLUS INCLUDES ${hosted} DEFINES TOML_HEADER_ONLY=1)
add_library(hh_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb_image_write.cpp)
target_include_directories(hh_web_stb PRIVATE ${hosted})
target_compile_options(hh_web_stb PRIVATE -w)
hh_web_library(PkgConfig::STB INCLUDES ${hosted} LIBS hh_web_stb)
hh_web_library(CURL::libcurl)
hh_web_library(SQLite::SQLite3 INCLUDES ${inc} LIBS ${lib}/libsqlite3.a)
hh_web_library(PkgConfig::BULLET INCLUDES ${inc}/bullet
  LIBS "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
hh_web_library(Freetype::Freetype INCLUDES ${inc}/freetype2 LIBS ${lib}/libfreetype.a)
hh_web_library(PkgConfig::SDL2 INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2.a)
# By path: -lSDL2_mixer would switch on emscripten's own port, a download.
hh_web_library(PkgConfig::SDL2_MIXER INCLUDES ${inc}/SDL2 LIBS ${lib}/libSDL2_mixer.a)
# WebGL 2 is GL ES 3.0 with its functions at hand: no loader.
hh_web_library(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/src/platform/web/gl)

add_subdirectory(src EXCLUDE_FROM_ALL)

# The analytics upload goes by the browser's fetch, between frames.
get_target_property(services hh_services SOURCES)
list(FILTER services EXCLUDE REGEX "/(queued_analytics_upload|http_post)\\.cpp$")
set_target_properties(hh_services PROPERTIES SOURCES "${services};${PROJECT_SOURCE_DIR}/src/platform/web/services/queued_analytics_upload.cpp")

# The page's own backend, and the entry point that runs the game in it.
file(GLOB web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(hh_web STATIC ${web_sources})
target_compile_definitions(hh_web PUBLIC HH_WEB_LINKED)
target_link_libraries(hh_web PUBLIC hh_engine)

# The fonts, as the desktop build copies them beside its binary.
find_file(HH_DISPLAY_FONT LeagueSpartan-Bold.otf PATHS /usr/share/fonts/opentype/league-spartan REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(HH_BODY_FONT Lato-Bold.ttf PATHS /usr/share/fonts/truetype/lato REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
configure_file(${HH_DISPLAY_FONT} ${PROJECT_BINARY_DIR}/assets/fonts/display.otf COPYONLY)
configure_file(${HH_BODY_FONT} ${PROJECT_BINARY_DIR}/assets/fonts/body.ttf COPYONLY)

file(GLOB web_app_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
# The page's folder, served as it is: our page, the script, the wasm and the
# packed assets.
set(HH_WEB_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the page is put together")
add_executable(highway-hop-web ${web_app_sources})
target_link_libraries(highway-hop-web PRIVATE hh_scene hh_services hh_bullet hh_sqlite hh_sdl hh_gl hh_mixer hh_web
  nlohmann_json::nlohmann_json)
set_target_properties(highway-hop-web PROPERTIES OUTPUT_NAME highway-hop RUNTIME_OUTPUT_DIRECTORY ${HH_WEB_SITE})
target_link_options(highway-hop-web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,addRunDependency,removeRunDependency
  # SDL resumes the audio context at the first touch, as browsers require.
  # From a file: CMake would double the dollar signs of library names.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library-funcs.json
  # The game's binary sits beside its assets, as on the desktop.
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/assets@/game/assets")
add_dependencies(highway-hop-web hh-ui-atlas)
set_property(TARGET highway-hop-web APPEND PROPERTY LINK_DEPENDS ${HH_DISPLAY_FONT} ${HH_BODY_FONT}
  ${PROJECT_BINARY_DIR}/assets/fonts/ui.atlas)

# Our own page, beside the game it loads.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
list(FILTER page_files EXCLUDE REGEX "\\.in$")
foreach(file IN LISTS page_files)
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${HH_WEB_SITE}/${name} COPYONLY)
endforeach()
# The home-screen icons, drawn by our own script.
if(NOT EXISTS ${HH_WEB_SITE}/icon-maskable-512.png)
  execute_process(COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/icons web ${HH_WEB_SITE} COMMAND_ERROR_IS_FATAL ANY)
endif()
# The whole site: the game, then the service worker, versioned by what it
# keeps, stamped at every build.
add_custom_target(web-site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${HH_WEB_SITE} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js.in
          -P ${PROJECT_SOURCE_DIR}/cmake/web/stamp-worker.cmake
  DEPENDS highway-hop-web)

# Fails when a source outside the backends includes a backend's library
# directly, which the include paths alone cannot stop for headers under
# /usr/include (<SDL2/SDL.h>, <epoxy/gl.h>, <sqlite3.h>).
# Run as: cmake -DSRC=<src folder> -DDIRS=run,economy,... -P component_includes.cmake
set(forbidden "#include[ \t]*[<\"](SDL|SDL2/|epoxy/|bullet/|bt[A-Z]|LinearMath/|sqlite3|stb/|GL/)")
set(found "")
string(REPLACE "," ";" DIRS "${DIRS}")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE sources ${SRC}/${dir}/*.cpp ${SRC}/${dir}/*.hpp)
  foreach(file IN LISTS sources)
    file(STRINGS ${file} lines REGEX "${forbidden}")
    foreach(line IN LISTS lines)
      string(APPEND found "\n  ${file}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "these include a backend's library, which only the backend sees; the rest reach it through the backend's headers:${found}")
endif()

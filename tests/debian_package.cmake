# Makes the build's .deb in a folder of its own, then checks it as a
# packager would: dpkg-deb reads its control data, which names the shared
# libraries it depends on, and lintian finds no error or warning.
# Usage: cmake -DBUILD=<build folder> -P debian_package.cmake
set(out ${BUILD}/package-test)
file(REMOVE_RECURSE ${out})
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${out}
  RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "cpack could not make the package:\n${log}")
endif()
file(GLOB deb ${out}/*.deb)
if(NOT deb)
  message(FATAL_ERROR "cpack made no .deb in ${out}:\n${log}")
endif()

execute_process(COMMAND dpkg-deb --info ${deb} RESULT_VARIABLE failed OUTPUT_VARIABLE info ERROR_VARIABLE info)
if(failed)
  message(FATAL_ERROR "dpkg-deb cannot read ${deb}:\n${info}")
endif()
foreach(field "Package: highway-hop" "Section: games" "Depends: .*libsdl2-2\\.0-0" "Depends: .*libbullet")
  if(NOT info MATCHES "${field}")
    message(FATAL_ERROR "the package's control data has no \"${field}\":\n${info}")
  endif()
endforeach()

find_program(lintian lintian)
if(NOT lintian)
  message(FATAL_ERROR "lintian is not installed (scripts/install-deps installs it)")
endif()
execute_process(COMMAND ${lintian} --fail-on error,warning ${deb} RESULT_VARIABLE failed OUTPUT_VARIABLE verdict
  ERROR_VARIABLE verdict)
if(failed)
  message(FATAL_ERROR "lintian finds fault with ${deb}:\n${verdict}")
endif()
file(REMOVE_RECURSE ${out})

# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it (`make package` in the build folder). The binary finds its
# assets at ../share/highway-hop from bin/ (platform/assets.hpp).
include(GNUInstallDirs)

set(HH_MAINTAINER "Highway Hop maintainers <maintainers@highway-hop.invalid>" CACHE STRING
    "The package's maintainer, name and address")
# The desktop's name for the game (AppStream's component id, the menu entry's
# and the metainfo file's names), in reverse-DNS form under the maintainer's
# domain, as AppStream asks of a desktop application.
set(HH_APP_ID invalid.highway_hop.HighwayHop)
# The day the version was released, which AppStream's release entry needs.
set(HH_RELEASE_DATE 2026-12-25)
set(HH_DIST ${PROJECT_SOURCE_DIR}/dist)
set(HH_DIST_OUT ${PROJECT_BINARY_DIR}/dist)

# The icons at the hicolor sizes, drawn by the same script as the web page's.
set(HH_ICON_SIZES 16 24 32 48 64 128 256 512)
set(HH_ICONS)
foreach(size IN LISTS HH_ICON_SIZES)
  list(APPEND HH_ICONS ${HH_DIST_OUT}/icons/${size}x${size}/apps/highway-hop.png)
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${HH_ICONS}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/icons hicolor ${HH_DIST_OUT}/icons
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/icons
  COMMENT "Drawing the desktop icons")

# The manual page and the Debian changelog, compressed as Debian keeps them.
configure_file(${HH_DIST}/highway-hop.metainfo.xml.in ${HH_DIST_OUT}/${HH_APP_ID}.metainfo.xml @ONLY)
configure_file(${HH_DIST}/highway-hop.6.in ${HH_DIST_OUT}/highway-hop.6 @ONLY)
configure_file(${HH_DIST}/changelog.in ${HH_DIST_OUT}/changelog @ONLY)
find_program(HH_GZIP gzip REQUIRED)
foreach(file highway-hop.6 changelog)
  add_custom_command(OUTPUT ${HH_DIST_OUT}/${file}.gz
    COMMAND ${HH_GZIP} -9nkf ${HH_DIST_OUT}/${file}
    DEPENDS ${HH_DIST_OUT}/${file})
endforeach()
add_custom_target(dist-files ALL DEPENDS ${HH_ICONS} ${HH_DIST_OUT}/highway-hop.6.gz ${HH_DIST_OUT}/changelog.gz)

install(TARGETS highway-hop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Whatever the build put in its assets folder, not a list kept here.
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/highway-hop)
install(FILES ${HH_DIST}/highway-hop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${HH_APP_ID}.desktop)
install(FILES ${HH_DIST_OUT}/${HH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${HH_DIST_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${HH_DIST_OUT}/highway-hop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${HH_DIST}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME highway-hop)
install(FILES ${HH_DIST}/copyright ${HH_DIST_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/highway-hop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME highway-hop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless driving game on a three-lane road")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your car holds the middle of a three-lane road while the traffic streams
towards it: change lanes, jump over a row, gather coins, diamonds and fuel,
and spend the coins on longer gas, magnet and rocket powers. Plays with the
keyboard, a gamepad, the mouse or a touch screen.")
include(CPack)

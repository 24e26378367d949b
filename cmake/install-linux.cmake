# Installing on Linux (cmake --install build --prefix PREFIX) and the Debian
# package (scripts/package-linux.sh):
#   PREFIX/bin/                     Velkaro, velkaro-engine, velkaro-server
#   PREFIX/lib/velkaro/libgame.so   the game module, private to Velkaro (its
#                                   name is too plain for the shared library folder)
#   PREFIX/share/velkaro/           sounds/ and human.bin, found by the game
#                                   relative to its program (game/platform/data_files.h)
#   PREFIX/share/applications/, PREFIX/share/icons/hicolor/, PREFIX/share/man/man6/
include(GNUInstallDirs)

install(TARGETS Velkaro velkaro-engine velkaro-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS game LIBRARY DESTINATION lib/velkaro)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sounds/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkaro/sounds)
install(FILES ${PROJECT_SOURCE_DIR}/human.bin DESTINATION ${CMAKE_INSTALL_DATADIR}/velkaro)

# The games menu's entry and its icon, as a drawing and in the sizes desktops ask for.
install(FILES ${PROJECT_SOURCE_DIR}/data/velkaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/velkaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/velkaro-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velkaro.png)
endforeach()

# The server's manual, in section 6 beside the game it serves; compressed, as
# Debian keeps manuals (-n: no name or time inside, so every build gives the same file).
set(server_manual ${CMAKE_BINARY_DIR}/velkaro-server.6.gz)
add_custom_command(OUTPUT ${server_manual}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/man/velkaro-server.6 > ${server_manual}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/man/velkaro-server.6)
add_custom_target(server_manual ALL DEPENDS ${server_manual})
install(FILES ${server_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package, built into build/ by `cpack -G DEB` there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR Brimholt)
set(CPACK_PACKAGE_CONTACT Brimholt)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess game for blind and visually impaired players")
# The long description, under the summary line; CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Everything the player needs is spoken (through the screen reader or the
system voice) and marked by short sound cues; the board is an 8x8 grid
walked from the keyboard. It plays against a built-in opponent or any UCI
engine, in standard chess, Chess960 and seven variants, and online against
a friend through a relay server (velkaro-server, also in this package).")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link are found by dpkg-shlibdeps (libgame.so
# itself is in the package); speech needs a speech-dispatcher server.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS speech-dispatcher)
# The board draws its pieces with the chess figurines of DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)

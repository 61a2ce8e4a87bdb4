# SPDX-License-Identifier: GPL-3.0-or-later
# Installation into the desktop's places (menu entry, icon theme, software
# catalogue) and the Debian package built from it with `cpack -G DEB`.
# Included from the top-level CMakeLists.txt after the executable's own
# install rule, so the package holds everything installed.

# The desktop entry, the icon and the catalogue entry are all named by the
# application's reverse-domain identifier, as desktop environments expect.
# Lower case, as the software catalogue recommends.
set(TIRASOL_APP_ID "org.tirasol.tirasol")
target_compile_definitions(tirasol PRIVATE TIRASOL_APP_ID="${TIRASOL_APP_ID}")
# The package's maintainer, also the signer of its changelog; a distribution
# that packages Tirasol puts its own here.
set(TIRASOL_MAINTAINER "The Tirasol developers <developers@tirasol.org>"
  CACHE STRING "Maintainer of the Debian package: Name <address>")

set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tirasol.desktop.in
  ${packaging_dir}/${TIRASOL_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tirasol.metainfo.xml.in
  ${packaging_dir}/${TIRASOL_APP_ID}.metainfo.xml @ONLY)

install(FILES ${packaging_dir}/${TIRASOL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${TIRASOL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The 32 x 32 theme icon is the window's own icon; the larger ones are drawn
# by the same script (tools/icon/make_icon.py).
install(FILES ${PROJECT_SOURCE_DIR}/app/tirasol.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME ${TIRASOL_APP_ID}.png)
foreach(size 48 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/tirasol-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TIRASOL_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page and the Debian changelog are installed compressed, as
# Debian's policy asks; gzip -n keeps the package reproducible.
find_program(TIRASOL_GZIP gzip REQUIRED)
# The page in the tree reads as it is; the installed one names the version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/tirasol.1)
file(READ ${PROJECT_SOURCE_DIR}/docs/tirasol.1 man_page)
string(REPLACE "\"tirasol\" \"User Commands\"" "\"tirasol ${PROJECT_VERSION}\" \"User Commands\"" man_page "${man_page}")
file(CONFIGURE OUTPUT ${packaging_dir}/tirasol.1 CONTENT "${man_page}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${packaging_dir}/changelog @ONLY)
foreach(page tirasol.1 changelog)
  add_custom_command(OUTPUT ${packaging_dir}/${page}.gz
    COMMAND ${TIRASOL_GZIP} -9 -n -f -k ${packaging_dir}/${page}
    DEPENDS ${packaging_dir}/${page}
    COMMENT "Compressing ${page}")
endforeach()
add_custom_target(tirasol_docs ALL DEPENDS ${packaging_dir}/tirasol.1.gz ${packaging_dir}/changelog.gz)
install(FILES ${packaging_dir}/tirasol.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tirasol)
set(CPACK_PACKAGE_VENDOR "The Tirasol developers")
set(CPACK_PACKAGE_CONTACT "${TIRASOL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIRASOL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill for reading the Japanese kana")
set(CPACK_PACKAGE_DESCRIPTION
  "Picture tiles of the hiragana or katakana keep appearing in the window;\n\
pick one and choose its reading among three. Every answer is counted per\n\
character, in two text files in the folder the game is started in, or in\n\
the user's data folder when it is started from the desktop's menu.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps; the fonts the window is drawn in
# and the SQLite plugin the answer journal is written with are no link
# dependency, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, libqt6sql6-sqlite")
# The readings are spoken through a PulseAudio server, which PipeWire also
# provides; without one the game stays silent and plays on. Qt's own texts
# (the help's, the dialogs' buttons) come in the learner's language with
# Qt's translations; without them they are in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio, qt6-translations-l10n")
include(CPack)

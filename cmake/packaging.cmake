# SPDX-License-Identifier: GPL-3.0-or-later
# Installation into the desktop's places (menu entry, icon theme, software
# catalogue) and the Debian package built from it with `cpack -G DEB`.
# Included from the top-level CMakeLists.txt after the executable's own
# install rule, so the package holds everything installed.

# The desktop entry, the icon and the catalogue entry are all named by the
# application's reverse-domain identifier, as desktop environments expect.
set(TIRASOL_APP_ID "org.tirasol.Tirasol")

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tirasol)
set(CPACK_PACKAGE_VENDOR "The Tirasol developers")
set(CPACK_PACKAGE_CONTACT "The Tirasol developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill for reading the Japanese kana")
set(CPACK_PACKAGE_DESCRIPTION
  "Picture tiles of the hiragana or katakana keep appearing in the window;\n\
pick one and choose its reading among three. Every answer is counted per\n\
character, in two text files in the folder the game is started in.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps; the fonts the window is drawn in
# are no link dependency, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# The readings are spoken through a PulseAudio server, which PipeWire also
# provides; without one the game stays silent and plays on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio")
include(CPack)

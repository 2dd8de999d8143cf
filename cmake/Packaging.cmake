# What `cmake --install` puts where (GNUInstallDirs), and the Debian package CPack builds from
# the same rules: the two programs, the menu entry, the AppStream metainfo, the file types,
# the icons, the manual pages and the licence.
include(GNUInstallDirs)

set(VERBO_DESKTOP_ID net.verbosaurian.Verbosaurian)
set(pkg ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS verbosaurian verbosaurian-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${VERBO_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${VERBO_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/verbosaurian.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Icons: the scalable ones, and the program's own pictures at the sizes it draws.
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${pkg}/icons/${VERBO_DESKTOP_ID}.svg DESTINATION ${hicolor}/scalable/apps)
file(GLOB type_icons ${pkg}/icons/application-x-verbosaurian-*.svg)
install(FILES ${type_icons} DESTINATION ${hicolor}/scalable/mimetypes)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/images/icons/verbosaurian-${size}.png
          DESTINATION ${hicolor}/${size}x${size}/apps RENAME ${VERBO_DESKTOP_ID}.png)
endforeach()

# Manual pages, compressed as Debian keeps them.
find_program(GZIP_PROGRAM gzip)
foreach(page verbosaurian.1 verbosaurian-data.1)
  if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${GZIP_PROGRAM} -9nc ${pkg}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
      DEPENDS ${pkg}/man/${page} VERBATIM)
    list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  else()
    list(APPEND man_pages ${pkg}/man/${page})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verbosaurian RENAME copyright)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME verbosaurian)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Verbosaurian developers")
set(CPACK_PACKAGE_CONTACT "The Verbosaurian developers <support@verbosaurian.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn the vocabulary of a foreign language")
set(CPACK_PACKAGE_DESCRIPTION
    "Verbosaurian keeps a glossary of a foreign language and trains its vocabulary with flashcards, a memorize "
    "drill and nine kinds of exercises, with online dictionaries, a workbook for reading texts, notes and "
    "pronunciation. It waits in the tray; verbosaurian-data reads and writes its files from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.verbosaurian.net")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins and helpers the libraries load at run time, which the linker cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-speech-speechd-plugin | qt6-speech-flite-plugin, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)

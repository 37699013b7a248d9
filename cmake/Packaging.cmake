# Installation into the usual places of a Linux desktop, and the Debian package.

include(GNUInstallDirs)
# Debian looks for the copyright and changelog under the package's own name.
set(TAMREL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tamrel)

# Who answers for the Debian package. Whoever builds a package to hand out names themselves, with
# -DTAMREL_MAINTAINER="Name <address>" or Debian's own DEBFULLNAME and DEBEMAIL; otherwise the
# package names an address under .invalid, a name RFC 2606 keeps from ever reaching anyone, so
# that no real person or mailbox is named without having agreed to it.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
        set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        set(maintainer_default "Tamrel packager <$ENV{DEBEMAIL}>")
    endif()
else()
    set(maintainer_default "Tamrel packager <nobody@tamrel.invalid>")
endif()
set(TAMREL_MAINTAINER "${maintainer_default}" CACHE STRING
    "Who answers for the Debian package, as \"Name <address>\"")

# The home page and the screenshot published there, in the AppStream data only when there is a
# home page: software centres fetch what the data names.
set(TAMREL_METAINFO_URLS "")
if(TAMREL_HOMEPAGE)
    set(TAMREL_METAINFO_URLS "  <url type=\"homepage\">${TAMREL_HOMEPAGE}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>The intersection of L1 = 1, 2, 3 and L2 = 3, 4, 1</caption>
      <caption xml:lang=\"ru\">Пересечение L1 = 1, 2, 3 и L2 = 3, 4, 1</caption>
      <image>${TAMREL_HOMEPAGE}/screenshot.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(data/${TAMREL_APP_ID}.metainfo.xml.in ${TAMREL_APP_ID}.metainfo.xml @ONLY)

# Debian wants man pages and changelogs compressed, and without a time stamp in the gzip header
# so that the package is reproducible.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(data/changelog.in changelog @ONLY)
foreach(source ${CMAKE_CURRENT_SOURCE_DIR}/data/tamrel.1 ${CMAKE_CURRENT_BINARY_DIR}/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(
        OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
        COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
        DEPENDS ${source}
        VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tamrel.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS tamrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${TAMREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TAMREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${TAMREL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tamrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${TAMREL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tamrel developers")
set(CPACK_PACKAGE_CONTACT "${TAMREL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAMREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(TAMREL_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAMREL_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's face and its Cyrillic glyphs; Qt's SVG icon engine, a plugin that the shared
# library dependencies do not show; the Wayland plugin where a Wayland session runs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6svg6")
# Qt's own texts in Russian: without them the program works, with English edit menus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"intersection of two lists of integers
Tamrel keeps two lists of integers, L1 and L2, typed in one number at a
time, and shows the values they have in common: each common value once, in
the order of its last occurrence in L1, or a message that the lists share
nothing.
.
Numbers may be typed in decimal or in hexadecimal. The window is in Russian
and can be used with the keyboard alone or with a screen reader.")
include(CPack)

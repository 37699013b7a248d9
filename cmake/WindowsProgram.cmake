# What the Windows build adds to the program: the icon, the manifest and the version as resources
# of the executable, the icon made at build time from the SVG; a raster copy for the window, since
# Qt's SVG module is not part of the Windows build; Qt's own Russian texts built in (there is no
# system copy to load them from); a qt.conf built in, so that Qt looks for nothing outside the
# program's folder; the Windows platform plugin linked in; no console window; and a header that
# says the program needs Windows 10.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(svg ${PROJECT_SOURCE_DIR}/data/${TAMREL_APP_ID}.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
set(pngs)
foreach(size 16 24 32 48 64 256)
    list(APPEND pngs ${icon_dir}/${size}.png)
    add_custom_command(OUTPUT ${icon_dir}/${size}.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon_dir}/${size}.png ${svg}
        DEPENDS ${svg} VERBATIM)
endforeach()
add_custom_command(OUTPUT ${icon_dir}/tamrel.ico
    COMMAND ${ICOTOOL} -c -o ${icon_dir}/tamrel.ico ${pngs}
    DEPENDS ${pngs} VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/tamrel.manifest.in ${icon_dir}/tamrel.manifest
    @ONLY)
# The home page in the version resource's comment only when there is one.
set(TAMREL_RC_COMMENTS "Intersection of two lists of integers.")
if(TAMREL_HOMEPAGE)
    string(APPEND TAMREL_RC_COMMENTS " ${TAMREL_HOMEPAGE}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/windows/tamrel.rc.in ${icon_dir}/tamrel.rc @ONLY)
set_source_files_properties(${icon_dir}/tamrel.rc PROPERTIES
    OBJECT_DEPENDS "${icon_dir}/tamrel.ico;${icon_dir}/tamrel.manifest")
target_sources(tamrel PRIVATE ${icon_dir}/tamrel.rc)
set_target_properties(tamrel PROPERTIES WIN32_EXECUTABLE ON)
# Qt 6 runs on Windows 10 and later only; the header says so, as the manifest does. The header
# carries no time stamp, and the code no folder of the machine it was built on: two builds of one
# commit give the same program.
target_link_options(tamrel PRIVATE
    -Wl,--major-subsystem-version,10 -Wl,--minor-subsystem-version,0
    -Wl,--major-os-version,10 -Wl,--minor-os-version,0 -Wl,--no-insert-timestamp)
# The linker's map: which libraries the program takes code from, for its notices.
target_link_options(tamrel PRIVATE -Wl,-Map=${PROJECT_BINARY_DIR}/tamrel.map)
foreach(target tamrel window lists)
    target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=tamrel
        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endforeach()

# A static Qt keeps the folder it was built into as its prefix, and looks there for its logging
# rules and plugins: on Windows a folder such as C:\root\..., which any user may create. The
# qt.conf in the program's resources makes its prefix the program's own folder.
qt_add_resources(tamrel qt_conf PREFIX /qt/etc BASE ${PROJECT_SOURCE_DIR}/data/windows
    FILES ${PROJECT_SOURCE_DIR}/data/windows/qt.conf)

# The window's icon, and Qt's translation, from the program's resources.
set_source_files_properties(${icon_dir}/256.png PROPERTIES QT_RESOURCE_ALIAS ${TAMREL_APP_ID}.png)
qt_add_resources(window icon_png PREFIX /icons FILES ${icon_dir}/256.png)
# The file is the same on every platform: a cross build takes the build machine's copy, a build
# on Windows the one of the Qt it builds with.
if(CMAKE_CROSSCOMPILING)
    set(translations_default /usr/share/qt6/translations)
else()
    set(translations_default ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})
endif()
set(TAMREL_QT_TRANSLATIONS ${translations_default} CACHE PATH
    "The folder holding Qt's Russian texts, qtbase_ru.qm")
set(qt_translation ${TAMREL_QT_TRANSLATIONS}/qtbase_ru.qm)
if(NOT EXISTS ${qt_translation})
    message(FATAL_ERROR "Qt's Russian texts (${qt_translation}) are needed: on Debian they come "
                        "with qt6-translations-l10n; TAMREL_QT_TRANSLATIONS names another folder")
endif()
qt_add_resources(window qt_translation PREFIX /translations BASE ${TAMREL_QT_TRANSLATIONS}
    FILES ${qt_translation})

# The platform plugins built into the program: Windows for the window, offscreen for the tests.
qt_import_plugins(tamrel INCLUDE Qt6::QWindowsIntegrationPlugin)


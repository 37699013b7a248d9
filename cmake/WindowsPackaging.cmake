# The program for Windows as its users expect it: a zip with tamrel.exe, which runs by itself, and
# an installer (data/windows/installer.nsi) for the current user or for all users, with a
# Start-menu shortcut and an uninstaller. Both carry Tamrel's licence and the notices of the
# libraries built into the program, with Windows line ends.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
set(package_files ${PROJECT_BINARY_DIR}/package)
# UTF-8 with its byte-order mark, which the installer's licence page needs to read the Russian
# lines as such, and with Windows line ends.
string(ASCII 239 187 191 utf8_bom)
foreach(text LICENSE NOTICES)
    if(text STREQUAL LICENSE)
        configure_file(data/windows/LICENSE.txt.in ${PROJECT_BINARY_DIR}/LICENSE.configured.txt @ONLY)
        file(READ ${PROJECT_BINARY_DIR}/LICENSE.configured.txt content)
    else()
        file(READ data/windows/NOTICES.txt content)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS data/windows/NOTICES.txt)
    endif()
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${package_files}/${text}.txt "${utf8_bom}${content}")
endforeach()

install(TARGETS tamrel RUNTIME DESTINATION .)
install(FILES ${package_files}/LICENSE.txt ${package_files}/NOTICES.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tamrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tamrel developers")
set(CPACK_PACKAGE_FILE_NAME tamrel-${PROJECT_VERSION}-windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The installer: the stripped program and the two texts, packed by makensis.
find_program(MAKENSIS makensis REQUIRED)
set(installer ${PROJECT_BINARY_DIR}/tamrel-${PROJECT_VERSION}-windows-x64.exe)
add_custom_command(OUTPUT ${installer}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tamrel> ${package_files}/tamrel.exe
    COMMAND ${CMAKE_STRIP} ${package_files}/tamrel.exe
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
        -DVERSION=${PROJECT_VERSION} -DFILES=${package_files}
        -DICON=${PROJECT_BINARY_DIR}/window/icon/tamrel.ico -DHOMEPAGE=${TAMREL_HOMEPAGE}
        -DOUTFILE=${installer} ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
    DEPENDS tamrel ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
        ${package_files}/LICENSE.txt ${package_files}/NOTICES.txt
    VERBATIM)
add_custom_target(installer DEPENDS ${installer})

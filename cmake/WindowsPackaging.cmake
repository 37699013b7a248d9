# The program for Windows as its users expect it: a zip with tamrel.exe, which runs by itself, and
# an installer (data/windows/installer.nsi) for the current user or for all users, with a
# Start-menu shortcut and an uninstaller. Both carry Tamrel's licence and the notices of the
# libraries built into the program, with Windows line ends; beside them, the source archive that
# the licence offers (scripts/build-windows.sh makes it, with git).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(package_files ${PROJECT_BINARY_DIR}/package)
set(TAMREL_SOURCE_ARCHIVE tamrel-${PROJECT_VERSION}-source.zip)

# The exact Debian version of the Qt source the Windows Qt is built from, and of the mingw-w64
# runtime linked in, for the licence and the notices.
find_program(DPKG_QUERY dpkg-query)
set(qt_debian_version "${Qt6_VERSION}")
set(mingw_version "unknown")
set(gcc_version "${CMAKE_CXX_COMPILER_VERSION}")
if(DPKG_QUERY)
    execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} qt6-base-dev
        OUTPUT_VARIABLE qt_debian_version OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} mingw-w64-x86-64-dev
        OUTPUT_VARIABLE mingw_version OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} g++-mingw-w64-x86-64-posix
        OUTPUT_VARIABLE gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

string(REPLACE "+" "%2B" qt_debian_version_in_url "${qt_debian_version}")

# UTF-8 with its byte-order mark, which the installer's licence page needs to read the Russian
# lines as such, and with Windows line ends.
string(ASCII 239 187 191 utf8_bom)
configure_file(data/windows/LICENSE.txt.in ${PROJECT_BINARY_DIR}/LICENSE.configured.txt @ONLY)
file(READ ${PROJECT_BINARY_DIR}/LICENSE.configured.txt content)
string(REPLACE "\n" "\r\n" content "${content}")
file(WRITE ${package_files}/LICENSE.txt "${utf8_bom}${content}")

# The notices, of what the linked program holds: read from the linker's map and from its symbols
# before it is stripped; and of NSIS, which the installer and the uninstaller are built with.
set(mingw_copyright /usr/share/doc/mingw-w64-common/copyright)
set(gcc_copyright /usr/share/doc/g++-mingw-w64-x86-64-posix/copyright)
set(nsis_copyright /usr/share/doc/nsis/copyright)
find_program(MAKENSIS makensis REQUIRED)
execute_process(COMMAND ${MAKENSIS} -VERSION OUTPUT_VARIABLE nsis_version
    OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^v" "" nsis_version "${nsis_version}")
add_custom_command(OUTPUT ${package_files}/NOTICES.txt
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/windows-notices.py notices
        --catalogue ${PROJECT_SOURCE_DIR}/data/windows/NOTICES.txt
        --program $<TARGET_FILE:tamrel> --nm ${CMAKE_NM} --map ${PROJECT_BINARY_DIR}/tamrel.map
        --mingw-copyright ${mingw_copyright} --mingw-version ${mingw_version}
        --gcc-copyright ${gcc_copyright} --gcc-version ${gcc_version}
        --nsis-copyright ${nsis_copyright} --nsis-version ${nsis_version}
        --installer-script ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
        > ${package_files}/NOTICES.txt
    DEPENDS tamrel ${PROJECT_SOURCE_DIR}/data/windows/NOTICES.txt
        ${PROJECT_SOURCE_DIR}/scripts/windows-notices.py
        ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
    VERBATIM)

# The released program: stripped, with its time stamps and the build's folders left out, so that
# two builds of one commit give the same bytes (scripts/reproducible-windows.sh checks it).
add_custom_command(OUTPUT ${package_files}/tamrel.exe
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tamrel> ${package_files}/tamrel.exe
    COMMAND ${CMAKE_STRIP} ${package_files}/tamrel.exe
    DEPENDS tamrel
    VERBATIM)
add_custom_target(package_files ALL
    DEPENDS ${package_files}/NOTICES.txt ${package_files}/tamrel.exe)

install(FILES ${package_files}/tamrel.exe ${package_files}/LICENSE.txt
    ${package_files}/NOTICES.txt DESTINATION .)

# Every file of the release dated as the commit it is built from, so that the zip and the
# installer are the same bytes from one commit: SOURCE_DATE_EPOCH when set, else the commit's
# time, else the version's date.
set(release_date "$ENV{SOURCE_DATE_EPOCH}")
if(NOT release_date)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE release_date
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(NOT release_date)
    set(release_date 1797292800) # 2026-12-15
endif()

# The zip: the three files in a folder of its own, dated, stored in one order, with no extra
# attributes.
find_program(ZIP_PROGRAM zip REQUIRED)
set(zip_file ${PROJECT_BINARY_DIR}/tamrel-${PROJECT_VERSION}-windows-x64.zip)
set(zip_stage ${PROJECT_BINARY_DIR}/zip-stage/tamrel-${PROJECT_VERSION}-windows-x64)
add_custom_command(OUTPUT ${zip_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/zip-stage ${zip_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${package_files}/tamrel.exe ${package_files}/LICENSE.txt
        ${package_files}/NOTICES.txt ${zip_stage}
    COMMAND touch -d @${release_date} ${zip_stage} ${zip_stage}/tamrel.exe
        ${zip_stage}/LICENSE.txt ${zip_stage}/NOTICES.txt
    COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/zip-stage
        env TZ=UTC ${ZIP_PROGRAM} -X -q -D ${zip_file} tamrel-${PROJECT_VERSION}-windows-x64/tamrel.exe
        tamrel-${PROJECT_VERSION}-windows-x64/LICENSE.txt
        tamrel-${PROJECT_VERSION}-windows-x64/NOTICES.txt
    DEPENDS package_files ${package_files}/tamrel.exe ${package_files}/NOTICES.txt
        ${package_files}/LICENSE.txt
    VERBATIM)
add_custom_target(zip DEPENDS ${zip_file})

# The installer: the released program and the two texts, packed by makensis.
set(installer ${PROJECT_BINARY_DIR}/tamrel-${PROJECT_VERSION}-windows-x64.exe)
set(homepage_define)
if(TAMREL_HOMEPAGE)
    set(homepage_define -DHOMEPAGE=${TAMREL_HOMEPAGE})
endif()
# An installer written to output, with the defines given after it, and the uninstaller it carries,
# built from the same script with the same defines beside it.
function(tamrel_installer output)
    cmake_path(REPLACE_EXTENSION output LAST_ONLY .uninstaller.exe OUTPUT_VARIABLE uninstaller)
    set(script ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi)
    set(makensis ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
        -DFILES=${package_files} -DICON=${PROJECT_BINARY_DIR}/window/icon/tamrel.ico ${ARGN})
    add_custom_command(OUTPUT ${uninstaller}
        COMMAND ${makensis} -DUNINSTALLER -DOUTFILE=${uninstaller} ${script}
        DEPENDS ${script} ${PROJECT_BINARY_DIR}/window/icon/tamrel.ico
        VERBATIM)
    add_custom_command(OUTPUT ${output}
        COMMAND ${makensis} -DUNINSTALLER_FILE=${uninstaller} -DOUTFILE=${output} ${script}
        DEPENDS package_files ${package_files}/tamrel.exe ${package_files}/NOTICES.txt
            ${script} ${package_files}/LICENSE.txt ${uninstaller}
        VERBATIM)
endfunction()
tamrel_installer(${installer} ${homepage_define})
# The same installer for the tests alone, never released: TAMREL_TEST_STANDARD_USER=1 makes it run
# as if it had no administrator rights, which Wine gives every program, so that the tests see it
# ask for them (tests/windows/elevation.sh).
set(test_installer ${PROJECT_BINARY_DIR}/standard-user-setup.exe)
tamrel_installer(${test_installer} -DSTANDARD_USER_FOR_TESTS)
add_custom_target(installer DEPENDS ${installer} ${test_installer})

# The hardening Debian builds its own packages with: a position-independent executable, checked
# buffer functions, a stack protector and a read-only relocation table; on Windows their
# counterparts for the PE format (address-space randomisation with high entropy, no execution
# from data pages).
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# The flags below are GCC's and Clang's; other compilers keep their own defaults.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()
add_compile_options(-fstack-protector-strong)
if(NOT TAMREL_SANITIZE)
    # The sanitizers check every access themselves and do not mix with the checked functions.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
endif()
if(WIN32)
    # mingw-w64's GCC 12 crashes on -fstack-clash-protection; Windows probes the stack itself.
    # The stack protector's runtime is a library of its own there, linked in like the rest of
    # the C and C++ runtime, so that the program is one file.
    add_link_options(-fstack-protector-strong -static -Wl,--dynamicbase -Wl,--high-entropy-va
                     -Wl,--nxcompat)
else()
    add_compile_options(-fstack-clash-protection)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

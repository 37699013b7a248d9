# The hardening Debian builds its own packages with: a position-independent executable, checked
# buffer functions, a stack protector and a read-only relocation table.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection)
if(NOT TAMREL_SANITIZE)
    # The sanitizers check every access themselves and do not mix with the checked functions.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)

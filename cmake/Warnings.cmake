# One set of warning flags for every target of ours; third-party headers come in as
# system includes, so they do not trip these. GCC and Clang, the compilers the project is built
# and tested with, take the full set; any other gets its own general level.
function(tamrel_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
            -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast -Wcast-align
            -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
        if(TAMREL_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    elseif(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${TAMREL_WERROR}>:/WX>)
    endif()
endfunction()

# One set of warning flags for every target of ours; third-party headers come in as
# system includes, so they do not trip these.
function(tamrel_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast -Wcast-align
        -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
    if(TAMREL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A build of everything with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
# Any report ends the process with a failure: undefined behaviour is not recovered from.
option(TAMREL_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer" OFF)

if(TAMREL_SANITIZE)
    set(TAMREL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${TAMREL_SANITIZER_FLAGS})
    add_link_options(${TAMREL_SANITIZER_FLAGS})
endif()

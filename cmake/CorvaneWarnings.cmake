# Warnings for the project's own code; the JUCE library is compiled with -w.
function (corvane_set_warnings target)
    target_compile_options (${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)

    if (CORVANE_WERROR)
        target_compile_options (${target} PRIVATE -Werror)
    endif()
endfunction()

# Warnings for the project's own code; the JUCE library is compiled with -w.
function (corvane_set_warnings target)
    target_compile_options (${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)

    if (CORVANE_WERROR)
        target_compile_options (${target} PRIVATE -Werror)
    endif()
endfunction()

# corvane_quiet_web_server_under_sanitizers (<folder>): under the sanitizers'
# instrumentation GCC reports uninitialised reads in Boost's optional, inlined into
# the web server's HTTP parser, that are not there; only those files are spared.
function (corvane_quiet_web_server_under_sanitizers folder)
    if (CORVANE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        file (GLOB sources ${folder}/remote/web/*.cpp)
        set_source_files_properties (${sources} PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
    endif()
endfunction()

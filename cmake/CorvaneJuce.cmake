# The JUCE modules are compiled once into a static library; every target of
# the project links that library and sees the same module settings.

set (CORVANE_JUCE_DEFINITIONS
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_JACK_CLIENT_NAME="AudioCorvane"
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0)

# corvane_add_juce_library (<name> MODULES <module>... [OPTIONS <compile option>...])
function (corvane_add_juce_library name)
    cmake_parse_arguments (ARG "" "" "MODULES;OPTIONS" ${ARGN})

    add_library (${name} STATIC)
    set_target_properties (${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)

    foreach (module IN LISTS ARG_MODULES)
        target_link_libraries (${name} PRIVATE juce::${module})
    endforeach()

    target_compile_definitions (${name} PUBLIC ${CORVANE_JUCE_DEFINITIONS})
    target_compile_options (${name} PRIVATE -w ${ARG_OPTIONS})

    # Re-export what the module targets give the library, so that users of the
    # library compile against the same settings without compiling the modules.
    target_compile_definitions (${name} INTERFACE
        $<TARGET_GENEX_EVAL:${name},$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>>)
    target_include_directories (${name} SYSTEM INTERFACE
        $<TARGET_GENEX_EVAL:${name},$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>>)
    target_compile_features (${name} PUBLIC cxx_std_17)
endfunction()

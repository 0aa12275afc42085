# The core library's sources and the framework modules it needs, named once: the
# library is built from them, and so are the fuzz targets, built apart with clang.

set (CORVANE_CORE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors
    juce_audio_utils juce_osc juce_cryptography)

# corvane_core_sources (<variable> <src folder>)
function (corvane_core_sources variable folder)
    file (GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set (${variable} ${sources} PARENT_SCOPE)
endfunction()

# corvane_web_page_source (<variable> <project root> <binary dir>): the web remote's
# page as a source file, made from resources/web/remote.html at configure time.
function (corvane_web_page_source variable root binary_dir)
    set (page ${root}/resources/web/remote.html)
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
    file (READ ${page} CORVANE_WEB_PAGE)
    configure_file (${root}/cmake/WebRemotePage.cpp.in ${binary_dir}/WebRemotePage.cpp @ONLY)
    set (${variable} ${binary_dir}/WebRemotePage.cpp PARENT_SCOPE)
endfunction()

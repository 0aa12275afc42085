# The core library's sources and the framework modules it needs, named once: the
# library is built from them, and so are the fuzz targets, built apart with clang.

set (CORVANE_CORE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors
    juce_audio_utils juce_osc)

# corvane_core_sources (<variable> <src folder>)
function (corvane_core_sources variable folder)
    file (GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set (${variable} ${sources} PARENT_SCOPE)
endfunction()

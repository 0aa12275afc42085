# Read by ctest after the discovered tests: the cases that write or read the X
# clipboard share one display, so they never run at the same time.
foreach (test IN LISTS corvane_tests_TESTS)
    if (test MATCHES "^(OSCTab\\.CopyingSaysCopied|OSCTabHooks\\.TheCopyButton|BugReport\\.Copying|.*WithoutAReportForm\\.TheOverlayOffersTheFile)")
        set_tests_properties ("${test}" PROPERTIES RESOURCE_LOCK x_clipboard)
    endif()
endforeach()

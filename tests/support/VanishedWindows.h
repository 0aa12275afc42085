#pragma once

/** Lets a test process outlive X errors about windows that no longer exist. Test
    processes share one display: another may close a window (the one with the focus,
    say) between the framework naming it and asking about it. The app's own X error
    handler ignores every error; outside an app the framework leaves Xlib's, which
    ends the process. Any other X error still does. */
void tolerateVanishedWindows();

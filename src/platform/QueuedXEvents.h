#pragma once

/** A round trip to the X server made outside the framework's event handler (its own
    pointer poll, a window-state query) reads whatever input has arrived into Xlib's
    queue. The message loop waits on the connection's socket, so it no longer sees
    that input: a click could wait there until the next event, for ever on a quiet
    display. [message thread]
*/
class QueuedXEvents final
{
public:
    /** When events wait in Xlib's queue, sends the app an empty event so that the
        message loop wakes and handles them all. With none waiting it costs a read of
        a counter; without an X display it does nothing. */
    static void wakeIfAny();
};

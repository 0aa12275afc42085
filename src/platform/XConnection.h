#pragma once

/** The app's connection to the X server, for what the framework's message loop leaves
    undone when windows are painted from our own clock. [message thread] */
class XConnection final
{
public:
    /** Sends the requests Xlib holds back, such as a frame just painted: the loop
        sends them only when it next looks for events. */
    static void flush();

    /** A round trip to the X server made outside the framework's event handler (its
        own pointer poll, a window-state query) reads whatever input has arrived into
        Xlib's queue. The loop waits on the connection's socket, so it no longer sees
        that input: a click could wait there until the next event, for ever on a
        quiet display. When events wait in Xlib's queue, this sends the app an empty
        event so that the loop wakes and handles them all. With none waiting it costs
        a read of a counter. */
    static void wakeIfEventsQueued();
};

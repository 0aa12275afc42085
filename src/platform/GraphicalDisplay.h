#pragma once

/** Whether a window can be shown at all. Asked before the framework starts: it
    would crash on its first window without an X server.
*/
class GraphicalDisplay final
{
public:
    /** True when $DISPLAY names an X server that accepts a connection. */
    static bool isReachable();

private:
    GraphicalDisplay() = delete;
};

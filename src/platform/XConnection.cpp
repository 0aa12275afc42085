// Matches how the framework's own windowing code is built, and exposes its X types.
#define JUCE_USE_XSHM 0
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/XConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
// The framework's hidden window; events for it are read and dropped.
extern ::Window juce_messageWindowHandle;
} // namespace juce
#endif

namespace
{
::Display* appDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowing == nullptr || ! windowing->isX11Available() || juce::juce_messageWindowHandle == 0)
        return nullptr;

    return windowing->getDisplay();
#else
    return nullptr;
#endif
}
} // namespace

void XConnection::flush()
{
#if JUCE_LINUX || JUCE_BSD
    if (auto* display = appDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xFlush (display);
    }
#endif
}

void XConnection::wakeIfEventsQueued()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = appDisplay();

    if (display == nullptr)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    if (x.xEventsQueued (display, QueuedAlready) == 0)
        return;

    // Sent with no mask, it goes back to this connection alone, and its arrival
    // makes the socket readable.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = juce::juce_messageWindowHandle;
    wake.xclient.format = 32;
    x.xSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &wake);
    x.xFlush (display);
#endif
}

// Input that a round trip to the X server read into Xlib's queue reaches its
// component once the queue is woken, though no further event comes.

#define JUCE_USE_XSHM 0
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/QueuedXEvents.h"
#include "support/MessagePump.h"

// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct ClickTarget : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }

    int downs = 0, ups = 0;
};

/** Sends a click to the window, then makes a round trip, as the framework's pointer
    poll does when a click arrives during it: the click lands in Xlib's queue. */
void strandClick (juce::ComponentPeer& peer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();
    const auto window = (::Window) peer.getNativeHandle();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    for (const auto& [type, mask] : { std::pair { ButtonPress, ButtonPressMask }, std::pair { ButtonRelease, ButtonReleaseMask } })
    {
        XEvent click {};
        click.xbutton.type = type;
        click.xbutton.window = window;
        click.xbutton.root = x.xRootWindow (display, x.xDefaultScreen (display));
        click.xbutton.x = 20;
        click.xbutton.y = 20;
        click.xbutton.button = Button1;
        click.xbutton.same_screen = True;
        x.xSendEvent (display, window, False, mask, &click);
    }

    x.xSync (display, False);
}
} // namespace

TEST (QueuedXEvents, AClickReadIntoXlibsQueueReachesItsComponentOnceWoken)
{
    ClickTarget target;
    target.setBounds (100, 100, 120, 80);
    target.addToDesktop (0);
    target.setVisible (true);
    pumpMessages (200); // the window's own start-up events come and go

    strandClick (*target.getPeer());
    QueuedXEvents::wakeIfAny();

    EXPECT_TRUE (pumpUntil ([&]
                            { return target.ups == 1; },
                            5000));
    EXPECT_EQ (target.downs, 1);
}

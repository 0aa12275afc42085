// A frame painted outside the message loop reaches the X server once flushed, and
// input that a round trip read into Xlib's queue reaches its component once the queue
// is woken, though no further event comes.

#define JUCE_USE_XSHM 0
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/XConnection.h"
#include "support/MessagePump.h"

// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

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

struct Swatch : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    juce::Colour colour { juce::Colours::red };
};

/** What the X server shows, asked through a connection of its own, as a compositor
    or a screenshot would. */
class ServerView
{
public:
    ServerView()
        : x (*juce::X11Symbols::getInstance()), display (x.xOpenDisplay (nullptr)) {}
    ~ServerView() { x.xCloseDisplay (display); }

    /** The pixel's 0xRRGGBB, or nothing while the window is not on screen. */
    std::optional<juce::uint32> pixelOf (::Window window, int px, int py) const
    {
        XWindowAttributes attributes {};

        if (x.xGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return std::nullopt;

        auto* image = x.xGetImage (display, window, px, py, 1, 1, AllPlanes, ZPixmap);
        const auto pixel = (juce::uint32) (XGetPixel (image, 0, 0) & 0xffffff);
        x.xDestroyImage (image);
        return pixel;
    }

private:
    juce::X11Symbols& x;
    ::Display* display;
};
} // namespace

TEST (XConnection, AFramePaintedOutsideTheLoopReachesTheServerOnceFlushed)
{
    Swatch swatch;
    swatch.setBounds (100, 100, 20, 20);
    swatch.addToDesktop (0);
    swatch.setVisible (true);
    const auto window = (::Window) swatch.getPeer()->getNativeHandle();
    const ServerView server;
    // The loop maps and paints it; only a flush sends that paint on its way.
    ASSERT_TRUE (pumpUntil ([&]
                            {
                                XConnection::flush();
                                return server.pixelOf (window, 5, 5) == 0xff0000u; },
                            5000));

    // Small enough to wait in Xlib's buffer.
    swatch.colour = juce::Colours::lime;
    swatch.repaint();
    swatch.getPeer()->performAnyPendingRepaintsNow();
    XConnection::flush();

    EXPECT_EQ (server.pixelOf (window, 5, 5), 0x00ff00u);
}

TEST (XConnection, AClickReadIntoXlibsQueueReachesItsComponentOnceWoken)
{
    ClickTarget target;
    target.setBounds (100, 100, 120, 80);
    target.addToDesktop (0);
    target.setVisible (true);
    pumpMessages (200); // the window's own start-up events come and go

    strandClick (*target.getPeer());
    XConnection::wakeIfEventsQueued();

    EXPECT_TRUE (pumpUntil ([&]
                            { return target.ups == 1; },
                            5000));
    EXPECT_EQ (target.downs, 1);
}

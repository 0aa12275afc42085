// Matches how the framework's own windowing code is built, and exposes its X types.
#define JUCE_USE_XSHM 0
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "support/VanishedWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
XErrorHandler xlibHandler = nullptr;

int ignoreVanishedWindows (::Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;

    return xlibHandler != nullptr ? xlibHandler (display, error) : 0;
}
} // namespace

void tolerateVanishedWindows()
{
    if (! juce::XWindowSystem::getInstance()->isX11Available())
        return;

    xlibHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (ignoreVanishedWindows);
}

#pragma once

#include "look/AudioCorvaneLookAndFeel.h"

/** The application's look-and-feel as the framework's default for as long as it
    exists: the menu bar, its menus and every alert follow the palette, not only the
    components that were handed it. Create it before any window and destroy it after
    the last one. [message thread]
*/
class DefaultLookAndFeel final
{
public:
    DefaultLookAndFeel();
    ~DefaultLookAndFeel();

    AudioCorvaneLookAndFeel& get() noexcept { return lookAndFeel; }

private:
    AudioCorvaneLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (DefaultLookAndFeel)
};

#include "platform/GraphicalDisplay.h"

#include <cstdlib>
#include <dlfcn.h>

bool GraphicalDisplay::isReachable()
{
    const auto* name = std::getenv ("DISPLAY");

    if (name == nullptr || *name == 0)
        return false;

    // The framework opens the X library at run time too; so the app links no X library.
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (library == nullptr)
        return false;

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));

    bool reachable = false;

    if (openDisplay != nullptr && closeDisplay != nullptr)
    {
        if (auto* display = openDisplay (name))
        {
            closeDisplay (display);
            reachable = true;
        }
    }

    // Left loaded: the framework opens the same library next.
    return reachable;
}

/*
 * Routes a changed gain to the router, then reports it with its origin.
 */
#include "audio/OutputGain.h"

bool OutputGain::set (float gain, ChangeOrigin origin)
{
    if (gain == router.getGain())
        return false;

    router.setGain (gain);

    if (onChanged)
        onChanged (gain, origin);

    return true;
}
